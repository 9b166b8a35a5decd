import type { Role } from "../api/sessionPort";

export type AccountRecord = Record<string, unknown>;

export interface SessionFields {
  accessToken: string | null;
  refreshToken: string | null;
  organization: AccountRecord | null;
  emergencyRoom: AccountRecord | null;
  authType: Role | null;
}

export interface SessionActions {
  setTokens(accessToken: string, refreshToken: string): void;
  setOrganization(organization: AccountRecord): void;
  setEmergencyRoom(emergencyRoom: AccountRecord): void;
  setAuthType(authType: Role): void;
  clearAuth(): void;
}

// The session store as authentication uses it: read at the moment of need, changed through its actions.
export interface SessionStoreAccess {
  getState(): SessionFields & SessionActions;
  setState(fields: Partial<SessionFields>): void;
  subscribe(listener: (state: SessionFields, previous: SessionFields) => void): () => void;
}
