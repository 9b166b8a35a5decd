import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { BASE, envelope, fakeService, settle } from "../api/fakeService.testkit";
import { ServiceClient } from "../api/ServiceClient";
import { AuthService } from "./AuthService";
import { memorySessionStore } from "./memorySessionStore.testkit";
import { sessionPortOf, type SessionFields } from "./sessionAccess";

const ORG = "/api/organization";
const ER = "/api/emergency-room";
const credentials = { userName: "demo-org", password: "demo-org-password" };

function setUp(initial: Partial<SessionFields> = {}) {
  const service = fakeService();
  const session = memorySessionStore(initial);
  const environment = { baseUrl: BASE, session: sessionPortOf(session), language: () => "en" };
  const showErrorToast = vi.fn();
  const reloadAt = vi.fn();
  const auth = new AuthService({
    session,
    clients: { organization: new ServiceClient(ORG, environment), emergency_room: new ServiceClient(ER, environment) },
    baseUrl: BASE,
    showErrorToast,
    translate: (key) => (key === "loginPage.errors.Invalid credentials" ? "Invalid username or password" : key),
    reloadAt,
  });
  return { service, session, auth, showErrorToast, reloadAt };
}

const signedInOrganization: Partial<SessionFields> = {
  accessToken: "access-1",
  refreshToken: "refresh-1",
  authType: "organization",
  organization: { id: "org-1" },
};

beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(console, "error").mockImplementation(() => {});
  vi.spyOn(console, "warn").mockImplementation(() => {});
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe("organization sign-in", () => {
  it("stores the pair and the role and returns the reply's data", async () => {
    const { service, session, auth, showErrorToast } = setUp();
    const data = { accessToken: "a", refreshToken: "r", organization: { id: "o" } };
    service.answer("POST", `${ORG}/auth/login`, { status: 200, body: envelope(data) });
    expect((await settle(auth.loginOrganization(credentials))).value).toEqual(data);
    expect(JSON.parse(service.seen[0].body)).toEqual(credentials);
    expect(session.getState()).toMatchObject({ accessToken: "a", refreshToken: "r", authType: "organization" });
    expect(showErrorToast).not.toHaveBeenCalled();
  });

  it.each([
    [
      "a 401",
      [{ status: 401 }],
      `Request failed with status code 401 Unauthorized: POST ${BASE}/api/organization/auth/login`,
      401,
    ],
    ["success false", [{ status: 200, body: { success: false, data: null, meta: {} } }], "Invalid response format", 500],
    ["no data", [{ status: 200, body: envelope(null) }], "Invalid response format", 500],
    ["no service", ["network-error", "network-error", "network-error"], "fetch failed", 500],
  ] as const)("after %s fails with one AUTH_ERROR notice and stores nothing", async (_name, answers, message, statusCode) => {
    const { service, session, auth, showErrorToast } = setUp();
    service.answer("POST", `${ORG}/auth/login`, ...answers);
    const { error } = await settle(auth.loginOrganization(credentials));
    expect((error as Error).message).toBe(message);
    expect(showErrorToast.mock.calls).toEqual([[{ message, code: "AUTH_ERROR", statusCode }]]);
    expect(session.getState().accessToken).toBeNull();
  });
});

describe("emergency-room sign-in", () => {
  it("turns the service's Invalid credentials into the translated text, without a notice", async () => {
    const { service, session, auth, showErrorToast } = setUp();
    service.answer("POST", `${ER}/auth/login`, { status: 401, body: { message: "Invalid credentials" } });
    const { error } = await settle(auth.loginEmergencyRoom(credentials));
    expect((error as Error).message).toBe("Invalid username or password");
    expect(showErrorToast).not.toHaveBeenCalled();
    expect(session.getState().authType).toBeNull();
  });

  it.each([
    ["another rejection keeps the client's failure text", { status: 403, body: { message: "Locked" } }, /^Request failed with status code 403/],
    ["success false fails with the reply's message", { status: 200, body: { success: false, message: "Account disabled" } }, /^Account disabled$/],
    ["a reply without data", { status: 200, body: { success: true } }, /^Invalid response format$/],
    ["a body that is not JSON fails with the reading error", { status: 400 }, /JSON/],
  ])("%s", async (_name, answer, message) => {
    const { service, auth } = setUp();
    service.answer("POST", `${ER}/auth/login`, answer);
    const { error } = await settle(auth.loginEmergencyRoom(credentials));
    expect((error as Error).message).toMatch(message);
  });

  it("signs in with the reply's pair and role", async () => {
    const { service, session, auth } = setUp();
    service.answer("POST", `${ER}/auth/login`, {
      status: 200,
      body: envelope({ accessToken: "a", refreshToken: "r", emergencyRoom: { id: "e" } }),
    });
    await settle(auth.loginEmergencyRoom(credentials));
    expect(session.getState()).toMatchObject({ accessToken: "a", authType: "emergency_room" });
    expect(auth.isAuthenticated()).toBe(true);
  });
});

describe("profile and sign-out", () => {
  it("loads the stored role's profile", async () => {
    const { service, auth } = setUp({ ...signedInOrganization, authType: "emergency_room" });
    service.answer("GET", `${ER}/profile`, { status: 200, body: envelope({ id: "e" }) });
    expect((await settle(auth.initialize())).value).toEqual({ emergencyRoom: { id: "e" } });
  });

  it("asks nothing without a session, and clears the session when the profile fails", async () => {
    const { service, session, auth } = setUp(signedInOrganization);
    expect(await setUp().auth.initialize()).toBeUndefined();
    service.answer("GET", `${ORG}/profile`, { status: 404 });
    expect((await settle(auth.initialize())).value).toBeUndefined();
    expect(session.getState().accessToken).toBeNull();
  });

  it("clears the session even when the service cannot be reached", async () => {
    const { service, session, auth } = setUp(signedInOrganization);
    service.answer("POST", `${ORG}/logout`, "network-error", "network-error", "network-error");
    await settle(auth.logout());
    expect(session.getState()).toMatchObject({ accessToken: null, organization: null, authType: null });
    expect(service.seen).toHaveLength(3);
  });
});

describe("10-minute token timer", () => {
  it("refreshes ahead with the stored refresh token through the role's auth/refresh-token", async () => {
    const { service, session, auth } = setUp(signedInOrganization);
    service.answer("POST", `${ORG}/auth/refresh-token`, {
      status: 200,
      body: envelope({ accessToken: "access-2", refreshToken: "refresh-2" }),
    });
    auth.startTokenRefresh();
    auth.startTokenRefresh();
    await vi.advanceTimersByTimeAsync(599_999);
    expect(service.seen).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(service.seen).toHaveLength(1);
    expect(JSON.parse(service.seen[0].body)).toEqual({ refreshToken: "refresh-1" });
    expect(session.getState()).toMatchObject({ accessToken: "access-2", refreshToken: "refresh-2", organization: { id: "org-1" } });
    auth.stopTokenRefresh();
    await vi.advanceTimersByTimeAsync(600_000);
    expect(service.seen).toHaveLength(1);
  });

  it("signs out and reloads at /login when the refresh is refused", async () => {
    const { service, session, auth, reloadAt } = setUp(signedInOrganization);
    service.answer("POST", `${ORG}/auth/refresh-token`, { status: 401 });
    auth.startTokenRefresh();
    await vi.advanceTimersByTimeAsync(600_000);
    expect(session.getState().accessToken).toBeNull();
    expect(reloadAt).toHaveBeenCalledWith("/login");
    await vi.advanceTimersByTimeAsync(600_000);
    expect(service.seen).toHaveLength(1);
  });

  it("keeps the session when the service cannot be reached", async () => {
    const { service, session, auth, reloadAt } = setUp(signedInOrganization);
    service.answer("POST", `${ORG}/auth/refresh-token`, "network-error");
    auth.startTokenRefresh();
    await vi.advanceTimersByTimeAsync(600_000);
    expect(session.getState().accessToken).toBe("access-1");
    expect(reloadAt).not.toHaveBeenCalled();
    auth.stopTokenRefresh();
  });
});
