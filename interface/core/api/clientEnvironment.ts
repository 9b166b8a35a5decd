export type Role = "organization" | "emergency_room";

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
