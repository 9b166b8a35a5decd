import { isHTTPError } from "ky";
import type { ErrorNotice } from "../api/areaCall";
import type { ApiEnvelope } from "../api/envelope";
import { isTokenPair, requestTokenPair } from "../api/refreshTokenPair";
import type { ServiceClient } from "../api/ServiceClient";
import { detachedSession, type Role, type SessionPort, type TokenPair } from "../api/clientEnvironment";
import { hasSession, sessionStateOf, type SessionEnd, type SessionState } from "../session";
import type { AccountRecord, SessionStoreAccess } from "./sessionAccess";

export interface Credentials {
  userName: string;
  password: string;
}

/** The `data` of a sign-in reply: the pair and the account under its role's name. */
export interface SignInReply extends TokenPair {
  organization?: AccountRecord;
  emergencyRoom?: AccountRecord;
}

export interface ProfileResult {
  organization?: AccountRecord;
  emergencyRoom?: AccountRecord;
}

export interface AuthServiceDependencies {
  session: SessionStoreAccess;
  /** Makes the areas' clients; they reach the session only through the port given. */
  clients(session: SessionPort): Record<Role, ServiceClient>;
  baseUrl: string;
  showErrorToast(notice: ErrorNotice): void;
  showErrorText(text: string): void;
  translate(key: string): string;
}

export const TOKEN_REFRESH_PERIOD_MS = 600_000;

const RECORD_FIELD = { organization: "organization", emergency_room: "emergencyRoom" } as const satisfies Record<
  Role,
  keyof SessionState
>;

type SignInEnvelope = ApiEnvelope<SignInReply | null> & { message?: unknown };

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

// The two areas answer a sign-in differently: the organization's needs `success` true, the
// emergency room's explains a refusal in a top-level `message`.
function signInData(role: Role, reply: SignInEnvelope | undefined): SignInReply {
  if (role === "emergency_room" && reply?.success === false) {
    throw new Error(typeof reply.message === "string" ? reply.message : "");
  }
  const accepted = role === "emergency_room" || reply?.success === true;
  if (!accepted || !reply?.data) throw new Error("Invalid response format");
  return reply.data;
}

// The only writer of the session store: the clients' token renewals and their give-up after a 401
// come through here too, so every end of a session is one write with its reason beside it.
export class AuthService {
  private timer: ReturnType<typeof setInterval> | undefined;
  readonly clients: Record<Role, ServiceClient>;

  constructor(private readonly dependencies: AuthServiceDependencies) {
    this.clients = dependencies.clients({
      read: () => this.store,
      replaceTokens: (pair) => {
        // An answer that arrives after the session ended must not bring tokens back.
        if (this.isAuthenticated()) this.setTokens(pair);
      },
      clear: () => this.endSession("refused"),
    });
  }

  private get store() {
    return this.dependencies.session.getState();
  }

  /** Signs an account of the role in, replacing whatever session was stored. */
  async signIn(role: Role, credentials: Credentials): Promise<SignInReply> {
    try {
      const data = await this.requestSignIn(role, credentials);
      this.signedIn(role, data);
      return data;
    } catch (failure) {
      this.reportSignInFailure(role, failure);
      throw failure;
    }
  }

  setTokens(pair: TokenPair): void {
    this.store.setTokens(pair.accessToken, pair.refreshToken);
  }

  setAuthType(role: Role): void {
    this.store.setAuthType(role);
  }

  getAuthType(): Role | null {
    return this.store.authType;
  }

  /** Ends the signed-in session, if any, saying why; whatever follows a session's end watches the store. */
  endSession(reason: SessionEnd): void {
    this.stopTokenRefresh();
    // A late failure after the user signed out must not end the session again, with another reason.
    if (Object.values(sessionStateOf(this.store)).every((field) => field === null)) return;
    this.store.clearAuth(reason);
  }

  isTokenRefreshRunning(): boolean {
    return this.timer !== undefined;
  }

  isAuthenticated(): boolean {
    return hasSession(this.store);
  }

  /** Carries a stored session on without asking the service: the 401 rule proves it later. */
  resume(): boolean {
    if (!this.isAuthenticated()) return false;
    this.startTokenRefresh();
    return true;
  }

  async initialize(): Promise<ProfileResult | undefined> {
    const { authType } = this.store;
    if (!authType || !this.isAuthenticated()) return undefined;
    try {
      const reply = await this.clients[authType].get<ApiEnvelope<AccountRecord | null>>("profile");
      const data = reply?.data;
      if (!data) return {};
      return { [RECORD_FIELD[authType]]: data };
    } catch (failure) {
      console.error("The signed-in account could not be loaded:", messageOf(failure));
      this.endSession("refused");
      return undefined;
    }
  }

  /** Reloads the signed-in account's record into the session; true when it was replaced. */
  async reloadAccount(): Promise<boolean> {
    const role = this.store.authType;
    if (!role) return false;
    const record = (await this.initialize())?.[RECORD_FIELD[role]];
    if (!record) return false;
    this.store.replaceFields({ [RECORD_FIELD[role]]: record });
    return true;
  }

  startTokenRefresh(): void {
    this.stopTokenRefresh();
    this.timer = setInterval(() => void this.refreshAhead(), TOKEN_REFRESH_PERIOD_MS);
  }

  stopTokenRefresh(): void {
    if (this.timer !== undefined) clearInterval(this.timer);
    this.timer = undefined;
  }

  /**
   * Clears the session at once. The service's sign-out goes on with the tokens the session had, so
   * a slow or absent service never holds the user; the promise settles when it is done, never failing.
   */
  logout(): Promise<void> {
    const signedOut = sessionStateOf(this.store);
    this.endSession("signed-out");
    return signedOut.authType ? this.signOutAtService(signedOut.authType, signedOut) : Promise.resolve();
  }

  /** Takes a sign-in reply that another caller asked for: the session is replaced as by `signIn`. */
  acceptSignIn(role: Role, reply: SignInReply): void {
    this.signedIn(role, reply);
  }

  private async signOutAtService(role: Role, signedOut: SessionState): Promise<void> {
    try {
      await this.clients[role].post("logout", undefined, undefined, {
        session: detachedSession(signedOut),
      });
    } catch (failure) {
      console.warn("Signing out at the service failed:", messageOf(failure));
    }
  }

  private async requestSignIn(role: Role, credentials: Credentials): Promise<SignInReply> {
    let reply: SignInEnvelope | undefined;
    try {
      // A 401 here refuses the credentials; it must not refresh or clear the session of
      // whoever is signed in now.
      reply = await this.clients[role].post<SignInEnvelope>("auth/login", credentials, undefined, {
        refreshOnUnauthorized: false,
      });
    } catch (failure) {
      throw role === "emergency_room" ? await this.refusalOf(failure) : failure;
    }
    return signInData(role, reply);
  }

  private async refusalOf(failure: unknown): Promise<unknown> {
    if (!isHTTPError(failure)) return failure;
    const body = (await failure.response.json()) as { message?: unknown } | null;
    if (body?.message !== "Invalid credentials") return failure;
    return new Error(this.dependencies.translate("loginPage.errors.Invalid credentials"));
  }

  private reportSignInFailure(role: Role, failure: unknown): void {
    if (role === "emergency_room") {
      this.dependencies.showErrorText(messageOf(failure));
      return;
    }
    this.dependencies.showErrorToast({
      message: messageOf(failure) || "Authentication failed",
      code: ownCode(failure) ?? "AUTH_ERROR",
      statusCode: ownStatus(failure) ?? 500,
    });
  }

  // One write, so nothing watching the session sees half of the new account.
  private signedIn(role: Role, data: SignInReply): void {
    this.store.replaceFields({
      accessToken: data.accessToken,
      refreshToken: data.refreshToken,
      organization: role === "organization" ? (data.organization ?? null) : null,
      emergencyRoom: role === "emergency_room" ? (data.emergencyRoom ?? null) : null,
      authType: role,
    });
    this.startTokenRefresh();
  }

  // Renews the pair before the access token runs out. Only a refusal of the refresh token ends the
  // session; an outage keeps it, and the 401 rule cures it on the next call once the service is back.
  private async refreshAhead(): Promise<void> {
    const { refreshToken, authType } = this.store;
    if (!refreshToken || !authType) return;
    const outcome = await requestTokenPair(this.dependencies, authType, refreshToken);
    // The account may have signed out or changed while the answer was on its way.
    if (this.store.refreshToken !== refreshToken) return;
    if (isTokenPair(outcome)) {
      this.setTokens(outcome);
      return;
    }
    if (outcome === "unavailable") {
      console.warn("Token refresh skipped: the service gave no usable answer");
      return;
    }
    console.error("Token refresh was refused; signing out");
    this.endSession("refused");
  }
}
