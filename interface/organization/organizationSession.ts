// The organization area's own session helpers, under the names its callers know. They hold nothing
// of their own: the tokens live in the session store and the refresh runs on the authentication
// service's one timer, so a sign-in here is the same session the screens show.

import type { SignInReply } from "../core/auth/AuthService";
import { loginPathForRole } from "../core/auth/accessRules";
import type { SessionStoreAccess } from "../core/auth/sessionAccess";
import type { Role, SessionStore } from "../core/session";

export interface OrganizationCredentials {
  userName: string;
  password: string;
}

export interface OrganizationSessionParts {
  auth: {
    acceptSignIn(role: Role, reply: SignInReply): void;
    logout(): Promise<void>;
    isTokenRefreshRunning(): boolean;
  };
  session: SessionStoreAccess;
  /** The area's sign-in call; its failure reaches the caller. */
  signIn: (credentials: OrganizationCredentials) => Promise<unknown>;
  /** Loads the given route afresh: a full reload, so nothing of the old session stays in memory. */
  reloadAt: (path: string) => void;
}

function dataOf(answer: unknown): Record<string, unknown> | null {
  if (typeof answer !== "object" || answer === null) return null;
  const data = (answer as { data?: unknown }).data;
  return typeof data === "object" && data !== null ? (data as Record<string, unknown>) : null;
}

function textOf(value: unknown): string | null {
  return typeof value === "string" && value !== "" ? value : null;
}

function recordOf(value: unknown): Record<string, unknown> | undefined {
  return typeof value === "object" && value !== null ? (value as Record<string, unknown>) : undefined;
}

function organizationIdOf(state: SessionStore): number | null {
  if (state.authType !== "organization" || !state.accessToken) return null;
  const id = state.organization?.id;
  if (typeof id === "number") return Number.isInteger(id) ? id : null;
  if (typeof id === "string" && /^\d+$/.test(id)) return Number.parseInt(id, 10);
  return null;
}

export function createOrganizationSession(parts: OrganizationSessionParts) {
  const state = () => parts.session.getState();

  async function login(credentials: OrganizationCredentials): Promise<void> {
    const data = dataOf(await parts.signIn(credentials));
    const accessToken = textOf(data?.accessToken);
    const refreshToken = textOf(data?.refreshToken);
    // Half a pair would be a session that cannot renew itself: keep the one signed in now instead.
    if (!accessToken || !refreshToken) return;
    parts.auth.acceptSignIn("organization", { accessToken, refreshToken, organization: recordOf(data?.organization) });
  }

  async function logout(): Promise<void> {
    await parts.auth.logout();
    parts.reloadAt(loginPathForRole("organization"));
  }

  return {
    login,
    logout,
    isLoggedIn: () => organizationIdOf(state()) !== null,
    getAccessToken: () => (state().authType === "organization" ? state().accessToken : null),
    getCurrentOrganizationId: () => organizationIdOf(state()),
    isRefreshTimerRunning: () => parts.auth.isTokenRefreshRunning(),
  };
}

export type OrganizationSession = ReturnType<typeof createOrganizationSession>;
