// The signed-in session, persisted under "auth-storage" as {state, version: 0}. Importing this
// module restores the stored session synchronously, so the root must import it before mounting.

import { create, type StateCreator } from "zustand";
import { createJSONStorage, persist, type StateStorage } from "zustand/middleware";

/** The two kinds of account, as the session stores them in `authType`. */
export type Role = "organization" | "emergency_room";

/** A record exactly as the service returned it at sign-in; never interpreted here. */
export type AccountRecord = Record<string, unknown>;

export interface SessionState {
  accessToken: string | null;
  refreshToken: string | null;
  organization: AccountRecord | null;
  emergencyRoom: AccountRecord | null;
  authType: Role | null;
}

/** Why a session ended: the user signed out, or the service would no longer accept it. */
export type SessionEnd = "signed-out" | "refused";

export interface SessionStore extends SessionState {
  /** Why the last session ended, set in the same write that cleared it; never persisted. */
  endedBy: SessionEnd | null;
  setTokens(accessToken: string, refreshToken: string): void;
  setOrganization(organization: AccountRecord): void;
  setEmergencyRoom(emergencyRoom: AccountRecord): void;
  setAuthType(authType: Role): void;
  clearAuth(endedBy?: SessionEnd): void;
  /** Sets exactly the given fields in one step (a refreshed token pair, say). */
  replaceFields(fields: Partial<SessionState>): void;
}

export const SESSION_STORAGE_KEY = "auth-storage";

const sessionFields = ["accessToken", "refreshToken", "organization", "emergencyRoom", "authType"] as const;

export const signedOutState: SessionState = {
  accessToken: null,
  refreshToken: null,
  organization: null,
  emergencyRoom: null,
  authType: null,
};

export function sessionStateOf(store: SessionState): SessionState {
  return {
    accessToken: store.accessToken,
    refreshToken: store.refreshToken,
    organization: store.organization,
    emergencyRoom: store.emergencyRoom,
    authType: store.authType,
  };
}

/** A session counts as present when both the access token and the role are set. */
export function hasSession(state: SessionState): boolean {
  return Boolean(state.accessToken) && Boolean(state.authType);
}

// Only the five session fields are taken from the stored entry, so a stray
// member there cannot replace one of the operations.
function storedFields(stored: unknown): Partial<SessionState> {
  if (typeof stored !== "object" || stored === null) return {};
  const fields: Partial<Record<keyof SessionState, unknown>> = {};
  for (const name of sessionFields) {
    if (Object.hasOwn(stored, name)) fields[name] = (stored as Record<string, unknown>)[name];
  }
  return fields as Partial<SessionState>;
}

const sessionOperations: StateCreator<SessionStore> = (set) => ({
  ...signedOutState,
  endedBy: null,
  setTokens: (accessToken, refreshToken) => set({ accessToken, refreshToken }),
  setOrganization: (organization) => set({ organization }),
  setEmergencyRoom: (emergencyRoom) => set({ emergencyRoom }),
  setAuthType: (authType) => set({ authType }),
  clearAuth: (endedBy = "signed-out") => set({ ...signedOutState, endedBy }),
  replaceFields: (fields) => set(storedFields(fields)),
});

/** Makes a store over the given key-value store; the interface uses the one below. */
export function createSessionStore(getStorage: () => StateStorage = () => window.localStorage) {
  return create<SessionStore>()(
    persist(sessionOperations, {
      name: SESSION_STORAGE_KEY,
      version: 0,
      storage: createJSONStorage(getStorage),
      partialize: sessionStateOf,
      merge: (stored, current) => ({ ...current, ...storedFields(stored) }),
    }),
  );
}

export const useSessionStore = createSessionStore();
