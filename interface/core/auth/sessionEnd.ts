import { hasSession, type Role, type SessionEnd, type SessionStore } from "../session";
import { loginPathForRole } from "./accessRules";
import type { SessionStoreAccess } from "./sessionAccess";

/** A session that ended: whose it was and why; a notice of the end would say it from this. */
export interface EndedSession {
  role: Role | null;
  endedBy: SessionEnd;
}

export interface SessionEndReactions {
  /** Stops what runs for the signed-in account in the background (the arrivals watch). */
  stopAccountWork(): void;
  clearCache(): void;
  goTo(path: string): void;
}

// An account is this role with this record; a token renewal or a reloaded record keeps it.
function accountOf(state: SessionStore): string | null {
  if (!hasSession(state)) return null;
  const record = state.authType === "organization" ? state.organization : state.emergencyRoom;
  const id = record?.id ?? record?.userName;
  return `${state.authType}:${typeof id === "string" || typeof id === "number" ? id : ""}`;
}

/** Where the user goes when a session ends: the landing page after signing out, else the role's sign-in. */
export function placeAfterSessionEnd({ role, endedBy }: EndedSession): string {
  return endedBy === "signed-out" ? "/" : loginPathForRole(role);
}

/**
 * The one reaction to the signed-in account changing. Nothing cached or running for one account
 * may serve the next; when no account follows, the user leaves the screen, whichever it is.
 */
export function followSessionEnd(session: SessionStoreAccess, reactions: SessionEndReactions): () => void {
  return session.subscribe((state, previous) => {
    if (accountOf(state) === accountOf(previous)) return;
    reactions.stopAccountWork();
    reactions.clearCache();
    if (hasSession(state) || !hasSession(previous)) return;
    reactions.goTo(placeAfterSessionEnd({ role: previous.authType, endedBy: state.endedBy ?? "refused" }));
  });
}
