/** The service's answer envelope, as the flows read it. */
export interface Envelope<T> {
  success: boolean;
  data: T;
  meta?: { pagination?: { total_pages: number; total_count: number } };
}

export interface ServiceAnswer<T> {
  status: number;
  body: Envelope<T>;
}

/**
 * The local service's own API, for a flow's set-up and for checking what a screen saved. Answers
 * come in English, so the flows can compare the service's texts.
 */
export async function callService<T>(
  serviceUrl: string,
  method: string,
  path: string,
  { token, body }: { token?: string; body?: unknown } = {},
): Promise<ServiceAnswer<T>> {
  const response = await fetch(`${serviceUrl}${path}`, {
    method,
    headers: {
      "Content-Type": "application/json",
      appLanguage: "en",
      ...(token ? { Authorization: `Bearer ${token}` } : {}),
    },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  return { status: response.status, body: (await response.json()) as Envelope<T> };
}
