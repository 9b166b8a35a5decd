import { isHTTPError, isTimeoutError } from "ky";
import { isEnvelope, type ApiError } from "./envelope";

export type ErrorNotice = { message?: string; code?: string; statusCode?: number };
export type ShowErrorNotice = (notice: ErrorNotice) => void;

const TIMED_OUT: ErrorNotice = { message: "Request timed out", code: "TIMEOUT", statusCode: 408 };

function isAbort(failure: unknown): boolean {
  return failure instanceof DOMException && failure.name === "AbortError";
}

function isServiceError(failure: unknown): failure is ApiError {
  if (typeof failure !== "object" || failure === null || isHTTPError(failure)) return false;
  const statusCode = (failure as ApiError).statusCode;
  return typeof statusCode === "number" && statusCode !== 0;
}

function failureMessage(failure: unknown): string | undefined {
  return failure instanceof Error && failure.message ? failure.message : undefined;
}

// Wraps one call of a service area: every failure reaches the user as exactly one error notice.
export function createAreaCall(showErrorNotice: ShowErrorNotice) {
  return async function areaCall<T>(pending: Promise<T>, failureText: string): Promise<T> {
    let answer: T;
    try {
      answer = await pending;
    } catch (failure) {
      if (isTimeoutError(failure) || isAbort(failure)) {
        showErrorNotice(TIMED_OUT);
      } else if (!isServiceError(failure)) {
        showErrorNotice({
          message: failureText || failureMessage(failure) || "An unexpected error occurred",
          code: "UNEXPECTED_ERROR",
          statusCode: 500,
        });
      }
      throw failure;
    }
    if (isEnvelope(answer) && answer.success === false && answer.error) {
      showErrorNotice(answer.error);
      throw answer.error;
    }
    return answer;
  };
}

export type AreaCall = ReturnType<typeof createAreaCall>;
