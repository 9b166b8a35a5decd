import { Button } from "../controls/Button";

export interface ErrorFallbackProps {
  error: unknown;
  resetErrorBoundary: () => void;
}

export const SUPPORT_EMAIL = __SUPPORT_EMAIL__;

function messageOf(error: unknown): string {
  if (error instanceof Error) return error.message;
  if (typeof error === "object" && error !== null && "message" in error) return String(error.message);
  return String(error);
}

// Fixed English in both languages: this screen must work even when the texts do not. It takes the
// whole page in place of the screen that failed, so it is the page's main part, marked English.
export function ErrorFallback({ error, resetErrorBoundary }: ErrorFallbackProps) {
  return (
    <main lang="en" dir="ltr" className="flex min-h-screen flex-col items-center justify-center p-4">
      <div role="alert" className="max-w-[60vw] rounded-standard bg-white p-4 shadow-sm">
        <h1 className="mb-4 text-2xl font-bold text-error-500">Something went wrong</h1>
        <pre className="mb-4 rounded-standard bg-neutral-50 p-4 text-sm whitespace-pre-wrap shadow-inner">
          {messageOf(error)}
        </pre>
        <Button variant="error-solid" onClick={resetErrorBoundary}>
          Try again
        </Button>
        <p className="mt-2 text-xs">
          share this error with{" "}
          <a
            href={`mailto:${SUPPORT_EMAIL}`}
            target="_blank"
            rel="noopener noreferrer"
            className="text-error-500 hover:underline active:text-error-600"
          >
            support
          </a>{" "}
          {SUPPORT_EMAIL}
        </p>
      </div>
    </main>
  );
}
