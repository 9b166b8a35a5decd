import { resolve } from "node:path";

export const projectRoot = resolve(import.meta.dirname, "../..");
export const interfaceDist = resolve(projectRoot, "interface/dist");
export const galleryDist = resolve(projectRoot, "interface/gallery/dist");
export const screenshotDir = resolve(projectRoot, "build/screenshots");
