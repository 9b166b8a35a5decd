import { AREA_PREFIX, type ClientEnvironment, type Role, type TokenPair } from "./clientEnvironment";

// "refused": the service turned the refresh token down; "unavailable": it gave no usable answer
// (unreachable, 5xx, an unreadable body), which says nothing about the token.
export type RefreshOutcome = TokenPair | "refused" | "unavailable";

const REFUSAL_STATUSES = [401, 403];

function holdsPair(data: unknown): data is TokenPair {
  const pair = data as TokenPair | null;
  return typeof pair?.accessToken === "string" && typeof pair?.refreshToken === "string";
}

async function envelopeOf(response: Response): Promise<{ success?: unknown; data?: unknown } | null> {
  try {
    const body: unknown = await response.json();
    return typeof body === "object" ? (body as { success?: unknown; data?: unknown } | null) : null;
  } catch {
    return null;
  }
}

// Exchanges a refresh token for a new pair at the role's "auth/refresh-token". Deliberately plain
// fetch: no bearer, no language header, no time-out, no retries and no 401 rule of its own.
// Without a role nothing is sent.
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
    return "unavailable";
  }
  if (REFUSAL_STATUSES.includes(response.status)) return "refused";
  const envelope = await envelopeOf(response);
  if (envelope?.success === false) return "refused";
  if (response.ok && envelope?.success === true && holdsPair(envelope.data)) return envelope.data;
  return "unavailable";
}

export function isTokenPair(outcome: RefreshOutcome): outcome is TokenPair {
  return typeof outcome === "object";
}
