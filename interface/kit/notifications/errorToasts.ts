import { showToastCard } from "./ToastCard";

/** A failure as the service envelope's `error` carries it; other fields are ignored. */
export interface ErrorLike {
  message?: unknown;
  code?: unknown;
}

const FALLBACK_MESSAGE = "An unexpected error occurred";

// The prefix and the fall-back stay English in both languages.
export function errorToastText(error: unknown): string {
  const value = (typeof error === "object" && error !== null ? error : {}) as ErrorLike;
  const message = value.message != null ? String(value.message) : FALLBACK_MESSAGE;
  const code = value.code != null ? ` (${String(value.code)})` : "";
  return `Error: ${message}${code}`;
}

export function showErrorToast(error: unknown): string | number {
  return showToastCard(errorToastText(error), "error");
}

export function showErrorText(text: string): string | number {
  return showToastCard(text, "error");
}
