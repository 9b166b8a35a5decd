// The organization area's own session helpers: three plain entries in local storage and a
// refresh timer. The signed-in session of the screens lives in the session store, not here;
// nothing in the interface starts this timer.

export const ACCESS_TOKEN_ENTRY = "accessToken";
export const REFRESH_TOKEN_ENTRY = "refreshToken";
export const ORGANIZATION_ID_ENTRY = "organizationId";

export const AREA_REFRESH_INTERVAL_MS = 600_000;
export const ORGANIZATION_SIGN_IN_PATH = "/login";

export interface OrganizationCredentials {
  userName: string;
  password: string;
}

type StoredEntries = Pick<Storage, "getItem" | "setItem" | "removeItem">;

export interface OrganizationSessionParts {
  storage: () => StoredEntries;
  /** The area's sign-in call; its failure reaches the caller. */
  signIn: (credentials: OrganizationCredentials) => Promise<unknown>;
  signOut: () => Promise<unknown>;
  refresh: (refreshToken: string) => Promise<unknown>;
  /** Loads the given route afresh: a full reload, so nothing of the old session stays in memory. */
  reloadAt: (path: string) => void;
  warn: (message: string) => void;
}

function dataOf(answer: unknown): Record<string, unknown> | null {
  if (typeof answer !== "object" || answer === null) return null;
  const data = (answer as { data?: unknown }).data;
  return typeof data === "object" && data !== null ? (data as Record<string, unknown>) : null;
}

function textOf(value: unknown): string | null {
  return typeof value === "string" && value !== "" ? value : null;
}

export function createOrganizationSession(parts: OrganizationSessionParts) {
  let timer: ReturnType<typeof setInterval> | null = null;

  function storeTokens(data: Record<string, unknown>): void {
    const accessToken = textOf(data.accessToken);
    const refreshToken = textOf(data.refreshToken);
    if (accessToken) parts.storage().setItem(ACCESS_TOKEN_ENTRY, accessToken);
    if (refreshToken) parts.storage().setItem(REFRESH_TOKEN_ENTRY, refreshToken);
  }

  function stopRefreshTimer(): void {
    if (timer !== null) clearInterval(timer);
    timer = null;
  }

  async function refreshOnce(): Promise<void> {
    const refreshToken = parts.storage().getItem(REFRESH_TOKEN_ENTRY);
    if (!refreshToken) return;
    let answer: unknown;
    try {
      answer = await parts.refresh(refreshToken);
    } catch {
      await logout();
      return;
    }
    const data = dataOf(answer);
    if (data) storeTokens(data);
  }

  function startRefreshTimer(): void {
    stopRefreshTimer();
    timer = setInterval(() => void refreshOnce(), AREA_REFRESH_INTERVAL_MS);
  }

  async function login(credentials: OrganizationCredentials): Promise<void> {
    const data = dataOf(await parts.signIn(credentials));
    if (!data) return;
    storeTokens(data);
    const organization = data.organization as { id?: unknown } | undefined;
    if (typeof organization?.id === "number") {
      parts.storage().setItem(ORGANIZATION_ID_ENTRY, String(organization.id));
    }
    startRefreshTimer();
  }

  async function logout(): Promise<void> {
    try {
      await parts.signOut();
    } catch {
      // The area call has already told the user; the stored session goes regardless.
      parts.warn("Organization sign-out failed; the stored session is removed anyway");
    }
    const storage = parts.storage();
    for (const entry of [ACCESS_TOKEN_ENTRY, REFRESH_TOKEN_ENTRY, ORGANIZATION_ID_ENTRY]) storage.removeItem(entry);
    stopRefreshTimer();
    parts.reloadAt(ORGANIZATION_SIGN_IN_PATH);
  }

  function getAccessToken(): string | null {
    return parts.storage().getItem(ACCESS_TOKEN_ENTRY);
  }

  function isLoggedIn(): boolean {
    const storage = parts.storage();
    return storage.getItem(ACCESS_TOKEN_ENTRY) !== null && storage.getItem(ORGANIZATION_ID_ENTRY) !== null;
  }

  function getCurrentOrganizationId(): number | null {
    const stored = parts.storage().getItem(ORGANIZATION_ID_ENTRY);
    if (stored === null) return null;
    const id = Number.parseInt(stored, 10);
    return Number.isNaN(id) ? null : id;
  }

  return {
    login,
    logout,
    isLoggedIn,
    getAccessToken,
    getCurrentOrganizationId,
    isRefreshTimerRunning: () => timer !== null,
  };
}

export type OrganizationSession = ReturnType<typeof createOrganizationSession>;
