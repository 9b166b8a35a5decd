/**
 * What a screen says after "…: " when a call failed: the service's own words when the failure
 * carries them (as `serviceMessage`), else the failure's message.
 */
export function failureMessage(failure: unknown): string {
  if (typeof failure !== "object" || failure === null) return failure == null ? "" : String(failure);
  const { serviceMessage, message } = failure as { serviceMessage?: unknown; message?: unknown };
  if (typeof serviceMessage === "string") return serviceMessage;
  return message == null ? "" : String(message);
}
