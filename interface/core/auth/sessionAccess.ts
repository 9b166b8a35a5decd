import type { SessionPort } from "../api/clientEnvironment";
import type { SessionState, SessionStore } from "../session";

// The session store as authentication and the service client use it (a zustand store).
export interface SessionStoreAccess {
  getState(): SessionStore;
  subscribe(listener: (state: SessionStore, previous: SessionStore) => void): () => void;
}

export type { AccountRecord } from "../session";
export type SessionFields = SessionState;

export function sessionPortOf(store: SessionStoreAccess): SessionPort {
  return {
    read: () => store.getState(),
    replaceTokens: (pair) => store.getState().replaceFields(pair),
    clear: () => store.getState().clearAuth(),
  };
}
