import { AREA_PREFIX, type ClientEnvironment, type Role, type TokenPair } from "./clientEnvironment";

export type RefreshOutcome = TokenPair | "refused" | "unreachable";

function holdsPair(data: unknown): data is TokenPair {
  const pair = data as TokenPair | null;
  return typeof pair?.accessToken === "string" && typeof pair?.refreshToken === "string";
}

// Exchanges a refresh token for a new pair at the role's "auth/refresh-token". Deliberately plain
// fetch: no bearer, no language header, no time-out and no retries. Without a role nothing is sent.
export async function requestTokenPair(
  environment: Pick<ClientEnvironment, "baseUrl">,
  role: Role | null,
  refreshToken: string,
): Promise<RefreshOutcome> {
  if (!role) return "refused";
  let response: Response;
  try {
    response = await fetch(`${environment.baseUrl}${AREA_PREFIX[role]}/auth/refresh-token`, {
      method: "POST",
      headers: { "Content-Type": "application/json", Accept: "application/json" },
      body: JSON.stringify({ refreshToken }),
    });
  } catch {
    return "unreachable";
  }
  if (!response.ok) return "refused";
  try {
    const envelope = (await response.json()) as { success?: unknown; data?: unknown } | null;
    return envelope?.success === true && holdsPair(envelope.data) ? envelope.data : "refused";
  } catch {
    return "refused";
  }
}

export function isTokenPair(outcome: RefreshOutcome): outcome is TokenPair {
  return typeof outcome === "object";
}
