import type { SessionFields, SessionStoreAccess } from "./sessionAccess";

const EMPTY: SessionFields = {
  accessToken: null,
  refreshToken: null,
  organization: null,
  emergencyRoom: null,
  authType: null,
};

// An in-memory session for tests of authentication alone; persistence is the store's own concern.
export function memorySessionStore(initial: Partial<SessionFields> = {}) {
  let fields: SessionFields = { ...EMPTY, ...initial };
  const listeners = new Set<(state: SessionFields, previous: SessionFields) => void>();
  const setState = (changes: Partial<SessionFields>) => {
    const previous = fields;
    fields = { ...fields, ...changes };
    listeners.forEach((listener) => listener(fields, previous));
  };
  const store: SessionStoreAccess = {
    getState: () => ({
      ...fields,
      setTokens: (accessToken, refreshToken) => setState({ accessToken, refreshToken }),
      setOrganization: (organization) => setState({ organization }),
      setEmergencyRoom: (emergencyRoom) => setState({ emergencyRoom }),
      setAuthType: (authType) => setState({ authType }),
      clearAuth: () => setState(EMPTY),
    }),
    setState,
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
  return store;
}
