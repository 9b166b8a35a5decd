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
 * come in English unless a flow asks for Arabic, to compare what a screen shows in that language.
 */
export async function callService<T>(
  serviceUrl: string,
  method: string,
  path: string,
  { token, body, language = "en" }: { token?: string; body?: unknown; language?: "en" | "ar" } = {},
): Promise<ServiceAnswer<T>> {
  const response = await fetch(`${serviceUrl}${path}`, {
    method,
    headers: {
      "Content-Type": "application/json",
      appLanguage: language,
      ...(token ? { Authorization: `Bearer ${token}` } : {}),
    },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  return { status: response.status, body: (await response.json()) as Envelope<T> };
}
