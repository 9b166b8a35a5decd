import type { Role } from "../session";

export type { Role };

export interface TokenPair {
  accessToken: string;
  refreshToken: string;
}

export interface SessionSnapshot {
  accessToken: string | null;
  refreshToken: string | null;
  authType: Role | null;
}

// What the service client needs from the session store; read at the moment of use, never cached.
export interface SessionPort {
  read(): SessionSnapshot;
  replaceTokens(pair: TokenPair): void;
  clear(): void;
}

export interface ClientEnvironment {
  baseUrl: string;
  session: SessionPort;
  language(): string;
}

export const AREA_PREFIX: Record<Role, string> = {
  organization: "/api/organization",
  emergency_room: "/api/emergency-room",
};

export function serviceBaseUrl(): string {
  return __SERVICE_URL__.replace(/\/+$/, "");
}

// A session that has already left the store: a call made for it (the sign-out at the service)
// may still refresh and repeat, without ever writing a token back into the store.
export function detachedSession(snapshot: SessionSnapshot): SessionPort {
  const state: SessionSnapshot = {
    accessToken: snapshot.accessToken,
    refreshToken: snapshot.refreshToken,
    authType: snapshot.authType,
  };
  return {
    read: () => ({ ...state }),
    replaceTokens(pair) {
      state.accessToken = pair.accessToken;
      state.refreshToken = pair.refreshToken;
    },
    clear() {
      state.accessToken = null;
      state.refreshToken = null;
      state.authType = null;
    },
  };
}
