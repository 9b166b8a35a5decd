import type { SessionState, SessionStore } from "../session";

// The session store as authentication reads and watches it (a zustand store).
export interface SessionStoreAccess {
  getState(): SessionStore;
  subscribe(listener: (state: SessionStore, previous: SessionStore) => void): () => void;
}

export type { AccountRecord } from "../session";
export type SessionFields = SessionState;
