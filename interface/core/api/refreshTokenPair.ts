import type { ApiEnvelope } from "./envelope";
import { AREA_PREFIX, type ClientEnvironment, type TokenPair } from "./sessionPort";

function refreshFailure(): ApiEnvelope<null> {
  return {
    success: false,
    data: null,
    error: { message: "Failed to refresh token", code: "REFRESH_TOKEN_FAILED", statusCode: 401 },
    meta: { timestamp: new Date().toISOString(), requestId: "" },
  };
}

function holdsPair(data: unknown): data is TokenPair {
  const pair = data as TokenPair | null;
  return typeof pair?.accessToken === "string" && typeof pair?.refreshToken === "string";
}

// Exchanges a refresh token for a new pair at the role's "auth/refresh-token". Deliberately plain
// fetch: no bearer, no language header, no time-out and no retries.
export async function requestTokenPair(
  environment: Pick<ClientEnvironment, "baseUrl">,
  role: keyof typeof AREA_PREFIX | null,
  refreshToken: string,
): Promise<ApiEnvelope<TokenPair> | ApiEnvelope<null>> {
  if (!role) return refreshFailure();
  try {
    const response = await fetch(`${environment.baseUrl}${AREA_PREFIX[role]}/auth/refresh-token`, {
      method: "POST",
      headers: { "Content-Type": "application/json", Accept: "application/json" },
      body: JSON.stringify({ refreshToken }),
    });
    if (!response.ok) return refreshFailure();
    const envelope = (await response.json()) as ApiEnvelope<unknown>;
    if (envelope?.success !== true || !holdsPair(envelope.data)) return refreshFailure();
    return envelope as ApiEnvelope<TokenPair>;
  } catch {
    return refreshFailure();
  }
}

export function pairOf(envelope: ApiEnvelope<TokenPair> | ApiEnvelope<null>): TokenPair | null {
  return envelope.success && envelope.data ? envelope.data : null;
}
