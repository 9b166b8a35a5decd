import type { StateStorage } from "zustand/middleware";
import { createSessionStore, type SessionState } from "../session";

// The real session store over a private in-memory key-value store.
export function memorySessionStore(initial: Partial<SessionState> = {}) {
  const entries = new Map<string, string>();
  const storage: StateStorage = {
    getItem: (name) => entries.get(name) ?? null,
    setItem: (name, value) => void entries.set(name, value),
    removeItem: (name) => void entries.delete(name),
  };
  const store = createSessionStore(() => storage);
  store.getState().replaceFields(initial);
  return store;
}
