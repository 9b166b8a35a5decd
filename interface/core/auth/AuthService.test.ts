// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { BASE, envelope, fakeService, settle, type Answer } from "../api/fakeService.testkit";
import { ServiceClient } from "../api/ServiceClient";
import type { Role } from "../session";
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
  const showErrorText = vi.fn();
  const reloadAt = vi.fn();
  const auth = new AuthService({
    session,
    clients: { organization: new ServiceClient(ORG, environment), emergency_room: new ServiceClient(ER, environment) },
    baseUrl: BASE,
    showErrorToast,
    showErrorText,
    translate: (key) => (key === "loginPage.errors.Invalid credentials" ? "Invalid username or password" : key),
    reloadAt,
  });
  return { service, session, auth, showErrorToast, showErrorText, reloadAt };
}

const signedInOrganization: Partial<SessionFields> = {
  accessToken: "access-1",
  refreshToken: "refresh-1",
  authType: "organization",
  organization: { id: "org-1" },
};

const signedInEmergencyRoom: Partial<SessionFields> = {
  accessToken: "access-9",
  refreshToken: "refresh-9",
  authType: "emergency_room",
  emergencyRoom: { id: "er-9" },
};

const signedOut: SessionFields = {
  accessToken: null,
  refreshToken: null,
  organization: null,
  emergencyRoom: null,
  authType: null,
};

const storedFields = (state: SessionFields) => ({
  accessToken: state.accessToken,
  refreshToken: state.refreshToken,
  organization: state.organization,
  emergencyRoom: state.emergencyRoom,
  authType: state.authType,
});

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
  it("stores the pair, the record and the role and returns the reply's data", async () => {
    const { service, session, auth, showErrorToast } = setUp();
    const data = { accessToken: "a", refreshToken: "r", organization: { id: "o" } };
    service.answer("POST", `${ORG}/auth/login`, { status: 200, body: envelope(data) });
    expect((await settle(auth.signIn("organization", credentials))).value).toEqual(data);
    expect(JSON.parse(service.seen[0].body)).toEqual(credentials);
    expect(storedFields(session.getState())).toEqual({
      accessToken: "a",
      refreshToken: "r",
      organization: { id: "o" },
      emergencyRoom: null,
      authType: "organization",
    });
    expect(showErrorToast).not.toHaveBeenCalled();
  });

  it.each([
    [
      "a 401",
      [{ status: 401 }],
      `Request failed with status code 401 Unauthorized: POST ${BASE}/api/organization/auth/login`,
      401,
    ],
    [
      "success false",
      [{ status: 200, body: { success: false, data: null, meta: {} } }],
      "Invalid response format",
      500,
    ],
    ["no data", [{ status: 200, body: envelope(null) }], "Invalid response format", 500],
    ["no service", ["network-error"], "fetch failed", 500],
  ] as const)(
    "after %s fails with one AUTH_ERROR notice and stores nothing",
    async (_name, answers, message, statusCode) => {
      const { service, session, auth, showErrorToast, showErrorText } = setUp();
      service.answer("POST", `${ORG}/auth/login`, ...answers);
      const { error } = await settle(auth.signIn("organization", credentials));
      expect((error as Error).message).toBe(message);
      expect(showErrorToast.mock.calls).toEqual([[{ message, code: "AUTH_ERROR", statusCode }]]);
      expect(showErrorText).not.toHaveBeenCalled();
      expect(session.getState().accessToken).toBeNull();
    },
  );
});

describe("emergency-room sign-in", () => {
  it("turns the service's Invalid credentials into the translated text and raises it once as a plain text", async () => {
    const { service, session, auth, showErrorToast, showErrorText } = setUp();
    service.answer("POST", `${ER}/auth/login`, { status: 401, body: { message: "Invalid credentials" } });
    const { error } = await settle(auth.signIn("emergency_room", credentials));
    expect((error as Error).message).toBe("Invalid username or password");
    expect(showErrorText.mock.calls).toEqual([["Invalid username or password"]]);
    expect(showErrorToast).not.toHaveBeenCalled();
    expect(session.getState().authType).toBeNull();
  });

  it.each([
    [
      "another rejection keeps the client's failure text",
      { status: 403, body: { message: "Locked" } },
      /^Request failed with status code 403/,
    ],
    [
      "success false fails with the reply's message",
      { status: 200, body: { success: false, message: "Account disabled" } },
      /^Account disabled$/,
    ],
    ["a reply without data", { status: 200, body: { success: true } }, /^Invalid response format$/],
    ["a body that is not JSON fails with the reading error", { status: 400 }, /JSON/],
  ])("%s", async (_name, answer, message) => {
    const { service, auth } = setUp();
    service.answer("POST", `${ER}/auth/login`, answer);
    const { error } = await settle(auth.signIn("emergency_room", credentials));
    expect((error as Error).message).toMatch(message);
  });

  it("replaces an organization's session with the reply's pair, record and role", async () => {
    const { service, session, auth } = setUp(signedInOrganization);
    service.answer("POST", `${ER}/auth/login`, {
      status: 200,
      body: envelope({ accessToken: "a", refreshToken: "r", emergencyRoom: { id: "e" } }),
    });
    await settle(auth.signIn("emergency_room", credentials));
    expect(storedFields(session.getState())).toEqual({
      accessToken: "a",
      refreshToken: "r",
      organization: null,
      emergencyRoom: { id: "e" },
      authType: "emergency_room",
    });
    expect(auth.isAuthenticated()).toBe(true);
  });
});

describe("a refused sign-in over another account's session", () => {
  it.each<[string, Role, Partial<SessionFields>, Answer, string]>([
    [
      "a wrong emergency-room password while an organization is signed in",
      "emergency_room",
      signedInOrganization,
      { status: 401, body: { message: "Invalid credentials" } },
      "Invalid username or password",
    ],
    [
      "a wrong organization password while an emergency room is signed in",
      "organization",
      signedInEmergencyRoom,
      { status: 401, body: { message: "Invalid credentials" } },
      `Request failed with status code 401 Unauthorized: POST ${BASE}/api/organization/auth/login`,
    ],
    [
      "an organization password refused while the organization's own session is stored",
      "organization",
      signedInOrganization,
      { status: 401 },
      `Request failed with status code 401 Unauthorized: POST ${BASE}/api/organization/auth/login`,
    ],
  ])("%s neither refreshes nor clears the stored session", async (_name, role, stored, answer, message) => {
    const { service, session, auth } = setUp(stored);
    const before = storedFields(session.getState());
    service.answer("POST", `${role === "organization" ? ORG : ER}/auth/login`, answer);
    const { error } = await settle(auth.signIn(role, credentials));
    expect((error as Error).message).toBe(message);
    expect(service.seen.map((request) => request.path)).toEqual([`${role === "organization" ? ORG : ER}/auth/login`]);
    expect(storedFields(session.getState())).toEqual(before);
  });
});

describe("profile", () => {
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

  it("stores a reloaded record of the signed-in account", async () => {
    const { service, session, auth } = setUp(signedInOrganization);
    service.answer("GET", `${ORG}/profile`, { status: 200, body: envelope({ id: "org-1", name: "Renamed" }) });
    expect((await settle(auth.reloadAccount())).value).toBe(true);
    expect(session.getState()).toMatchObject({
      organization: { id: "org-1", name: "Renamed" },
      accessToken: "access-1",
    });
  });
});

describe("sign-out", () => {
  it("clears the session at once and signs out at the service afterwards with the tokens it had", async () => {
    const { service, session, auth } = setUp(signedInOrganization);
    service.answer("POST", `${ORG}/logout`, "hang");
    auth.logout();
    expect(storedFields(session.getState())).toEqual(signedOut);
    await vi.waitFor(() => expect(service.seen).toHaveLength(1));
    expect(service.seen[0].headers.authorization).toBe("Bearer access-1");
    await settle(Promise.resolve(), 30_000);
    expect(console.warn).toHaveBeenCalledWith(
      "Signing out at the service failed:",
      expect.stringMatching(/^Request timed out/),
    );
  });

  it("refreshes an expired token for the sign-out without writing it back into the cleared session", async () => {
    const { service, session, auth } = setUp(signedInOrganization);
    service.answer("POST", `${ORG}/logout`, { status: 401 }, { status: 200, body: envelope(null) });
    service.answer("POST", `${ORG}/auth/refresh-token`, {
      status: 200,
      body: envelope({ accessToken: "access-2", refreshToken: "refresh-2" }),
    });
    auth.logout();
    await vi.waitFor(() => expect(service.seen).toHaveLength(3));
    expect(JSON.parse(service.seen[1].body)).toEqual({ refreshToken: "refresh-1" });
    expect(service.seen[2].headers.authorization).toBe("Bearer access-2");
    expect(session.getState()).toMatchObject({ accessToken: null, refreshToken: null, authType: null });
  });

  it("sends one sign-out to an unreachable service and keeps the session cleared", async () => {
    const { service, session, auth } = setUp(signedInOrganization);
    service.answer("POST", `${ORG}/logout`, "network-error");
    auth.logout();
    await settle(Promise.resolve());
    expect(session.getState()).toMatchObject({ accessToken: null, organization: null, authType: null });
    expect(service.seen).toHaveLength(1);
    expect(console.warn).toHaveBeenCalledTimes(1);
  });

  it("sends nothing when nobody is signed in", async () => {
    const { service, auth } = setUp();
    auth.logout();
    await settle(Promise.resolve());
    expect(service.seen).toHaveLength(0);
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
    expect(session.getState()).toMatchObject({
      accessToken: "access-2",
      refreshToken: "refresh-2",
      organization: { id: "org-1" },
    });
    auth.stopTokenRefresh();
    await vi.advanceTimersByTimeAsync(600_000);
    expect(service.seen).toHaveLength(1);
  });

  it.each<[string, Partial<SessionFields>, Answer, string | null]>([
    ["a 401 ends an organization's session at /login", signedInOrganization, { status: 401 }, "/login"],
    ["a 401 ends an emergency room's session at /er/login", signedInEmergencyRoom, { status: 401 }, "/er/login"],
    ["a 403 ends the session", signedInOrganization, { status: 403 }, "/login"],
    [
      "success false ends the session",
      signedInEmergencyRoom,
      { status: 200, body: { success: false, data: null, meta: {} } },
      "/er/login",
    ],
    [
      "success false on a 400 ends the session",
      signedInOrganization,
      { status: 400, body: { success: false, data: null, meta: {} } },
      "/login",
    ],
    ["a 500 keeps the session", signedInOrganization, { status: 500 }, null],
    ["a 503 keeps the session", signedInEmergencyRoom, { status: 503 }, null],
    ["a 502 without an envelope keeps the session", signedInOrganization, { status: 502 }, null],
    ["an unreachable service keeps the session", signedInOrganization, "network-error", null],
  ])("%s", async (_name, stored, answer, reloadPath) => {
    const { service, session, auth, reloadAt } = setUp(stored);
    const area = stored.authType === "organization" ? ORG : ER;
    service.answer("POST", `${area}/auth/refresh-token`, answer);
    auth.startTokenRefresh();
    await vi.advanceTimersByTimeAsync(600_000);
    expect(service.seen.map((request) => request.path)).toEqual([`${area}/auth/refresh-token`]);
    if (reloadPath) {
      expect(session.getState()).toMatchObject({ accessToken: null, refreshToken: null, authType: null });
      expect(reloadAt.mock.calls).toEqual([[reloadPath]]);
      await vi.advanceTimersByTimeAsync(600_000);
      expect(service.seen).toHaveLength(1);
    } else {
      expect(storedFields(session.getState())).toEqual({ ...signedOut, ...stored });
      expect(reloadAt).not.toHaveBeenCalled();
    }
    auth.stopTokenRefresh();
  });

  it("ignores an answer that arrives after the user signed out", async () => {
    const { session, auth } = setUp(signedInOrganization);
    let answer!: (response: Response) => void;
    vi.stubGlobal(
      "fetch",
      vi.fn(() => new Promise<Response>((resolve) => (answer = resolve))),
    );
    auth.startTokenRefresh();
    await vi.advanceTimersByTimeAsync(600_000);
    auth.clearAuth();
    answer(new Response(JSON.stringify(envelope({ accessToken: "late", refreshToken: "late" })), { status: 200 }));
    await vi.advanceTimersByTimeAsync(0);
    expect(session.getState()).toMatchObject({ accessToken: null, refreshToken: null });
  });
});
