import { isHTTPError } from "ky";
import type { ErrorNotice } from "../api/areaCall";
import type { ApiEnvelope } from "../api/envelope";
import { isTokenPair, requestTokenPair } from "../api/refreshTokenPair";
import type { ServiceClient } from "../api/ServiceClient";
import type { Role, TokenPair } from "../api/clientEnvironment";
import type { AccountRecord, SessionStoreAccess } from "./sessionAccess";

export interface Credentials {
  userName: string;
  password: string;
}

export interface OrganizationSignIn extends TokenPair {
  organization: AccountRecord;
}

export interface EmergencyRoomSignIn extends TokenPair {
  emergencyRoom: AccountRecord;
}

export interface ProfileResult {
  organization?: AccountRecord;
  emergencyRoom?: AccountRecord;
}

export interface AuthServiceDependencies {
  session: SessionStoreAccess;
  clients: Record<Role, ServiceClient>;
  baseUrl: string;
  showErrorToast(notice: ErrorNotice): void;
  translate(key: string): string;
  reloadAt(path: string): void;
}

export const TOKEN_REFRESH_PERIOD_MS = 600_000;

function ownCode(failure: unknown): string | undefined {
  const code = (failure as { code?: unknown } | null)?.code;
  return typeof code === "string" && code ? code : undefined;
}

function ownStatus(failure: unknown): number | undefined {
  const status = (failure as { status?: unknown } | null)?.status;
  if (typeof status === "number") return status;
  return isHTTPError(failure) ? failure.response.status : undefined;
}

function messageOf(failure: unknown): string {
  const message = (failure as { message?: unknown } | null)?.message;
  return typeof message === "string" ? message : "";
}

export class AuthService {
  private timer: ReturnType<typeof setInterval> | undefined;

  constructor(private readonly dependencies: AuthServiceDependencies) {}

  async loginOrganization(credentials: Credentials): Promise<OrganizationSignIn> {
    try {
      const reply = await this.dependencies.clients.organization.post<ApiEnvelope<OrganizationSignIn>>(
        "auth/login",
        credentials,
      );
      if (reply?.success !== true || !reply.data) throw new Error("Invalid response format");
      this.signedIn(reply.data, "organization");
      return reply.data;
    } catch (failure) {
      this.dependencies.showErrorToast({
        message: messageOf(failure) || "Authentication failed",
        code: ownCode(failure) ?? "AUTH_ERROR",
        statusCode: ownStatus(failure) ?? 500,
      });
      throw failure;
    }
  }

  async loginEmergencyRoom(credentials: Credentials): Promise<EmergencyRoomSignIn> {
    let reply: (ApiEnvelope<EmergencyRoomSignIn> & { message?: string }) | undefined;
    try {
      reply = await this.dependencies.clients.emergency_room.post("auth/login", credentials);
    } catch (failure) {
      if (isHTTPError(failure)) {
        const body = (await failure.response.json()) as { message?: unknown } | null;
        if (body?.message === "Invalid credentials") {
          throw new Error(this.dependencies.translate("loginPage.errors.Invalid credentials"));
        }
      }
      throw failure;
    }
    if (reply?.success === false) throw new Error(typeof reply.message === "string" ? reply.message : "");
    if (!reply?.data) throw new Error("Invalid response format");
    this.signedIn(reply.data, "emergency_room");
    return reply.data;
  }

  setTokens(pair: TokenPair): void {
    this.dependencies.session.getState().setTokens(pair.accessToken, pair.refreshToken);
  }

  setAuthType(role: Role): void {
    this.dependencies.session.getState().setAuthType(role);
  }

  getAuthType(): Role | null {
    return this.dependencies.session.getState().authType;
  }

  clearAuth(): void {
    this.dependencies.session.getState().clearAuth();
    this.stopTokenRefresh();
  }

  isAuthenticated(): boolean {
    const { authType, accessToken } = this.dependencies.session.getState();
    return Boolean(authType && accessToken);
  }

  async initialize(): Promise<ProfileResult | undefined> {
    const { authType, accessToken } = this.dependencies.session.getState();
    if (!authType || !accessToken) return undefined;
    try {
      const reply = await this.dependencies.clients[authType].get<ApiEnvelope<AccountRecord | null>>("profile");
      const data = reply?.data;
      if (!data) return {};
      return authType === "organization" ? { organization: data } : { emergencyRoom: data };
    } catch (failure) {
      console.error("The signed-in account could not be loaded:", messageOf(failure));
      this.clearAuth();
      return undefined;
    }
  }

  startTokenRefresh(): void {
    this.stopTokenRefresh();
    this.timer = setInterval(() => void this.refreshAhead(), TOKEN_REFRESH_PERIOD_MS);
  }

  stopTokenRefresh(): void {
    if (this.timer !== undefined) clearInterval(this.timer);
    this.timer = undefined;
  }

  async logout(): Promise<void> {
    const role = this.getAuthType();
    if (role) {
      try {
        await this.dependencies.clients[role].post("logout");
      } catch (failure) {
        console.warn("Signing out at the service failed:", messageOf(failure));
      }
    }
    this.clearAuth();
  }

  private signedIn(pair: TokenPair, role: Role): void {
    this.setTokens(pair);
    this.setAuthType(role);
    this.startTokenRefresh();
  }

  // Renews the pair before the access token runs out. A service that cannot be reached is not a
  // refusal: the session stays, and the 401 rule cures it on the next call once the service is back.
  private async refreshAhead(): Promise<void> {
    const { refreshToken, authType } = this.dependencies.session.getState();
    if (!refreshToken || !authType) return;
    const outcome = await requestTokenPair(this.dependencies, authType, refreshToken);
    if (isTokenPair(outcome)) {
      this.setTokens(outcome);
      return;
    }
    if (outcome === "unreachable") {
      console.warn("Token refresh skipped: the service could not be reached");
      return;
    }
    console.error("Token refresh was refused; signing out");
    this.clearAuth();
    this.dependencies.reloadAt("/login");
  }
}
