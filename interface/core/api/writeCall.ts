import type { AreaCall } from "./areaCall";
import { isEnvelope, type ApiEnvelope } from "./envelope";

// The area call wrapper passes on an envelope with `success` false and no error, and the empty
// answer of a 204; a write that ends so did not happen, and must not be reported as done.
export function createWriteCall(areaCall: AreaCall, refusedText: () => string) {
  return async function writeCall<T = unknown>(
    pending: Promise<unknown>,
    failureText: string,
  ): Promise<ApiEnvelope<T>> {
    const answer: unknown = await areaCall(pending, failureText);
    if (isEnvelope(answer) && answer.success === true) return answer as ApiEnvelope<T>;
    throw new Error(refusedText());
  };
}

export type WriteCall = ReturnType<typeof createWriteCall>;
