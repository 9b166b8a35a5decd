// Build settings, fixed by the build (see vite.config.ts).
declare const __SERVICE_URL__: string;
declare const __SUPPORT_EMAIL__: string;
