// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { BASE, envelope, fakeService, settle, type Answer } from "../api/fakeService.testkit";
import { ServiceClient } from "../api/ServiceClient";
import type { Role } from "../session";
import { AuthService } from "./AuthService";
import { memorySessionStore } from "./memorySessionStore.testkit";
import type { SessionFields } from "./sessionAccess";

const ORG = "/api/organization";
const ER = "/api/emergency-room";
const credentials = { userName: "demo-org", password: "demo-org-password" };

function setUp(initial: Partial<SessionFields> = {}) {
  const service = fakeService();
  const session = memorySessionStore(initial);
  const showErrorToast = vi.fn();
  const showErrorText = vi.fn();
  const auth = new AuthService({
    session,
    clients: (port) => ({
      organization: new ServiceClient(ORG, { baseUrl: BASE, session: port, language: () => "en" }),
      emergency_room: new ServiceClient(ER, { baseUrl: BASE, session: port, language: () => "en" }),
    }),
    baseUrl: BASE,
    showErrorToast,
    showErrorText,
    translate: (key) => (key === "loginPage.errors.Invalid credentials" ? "Invalid username or password" : key),
  });
  return { service, session, auth, showErrorToast, showErrorText };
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
    expect(session.getState()).toMatchObject({ accessToken: null, endedBy: "refused" });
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
    void auth.logout();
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
    void auth.logout();
    await vi.waitFor(() => expect(service.seen).toHaveLength(3));
    expect(JSON.parse(service.seen[1].body)).toEqual({ refreshToken: "refresh-1" });
    expect(service.seen[2].headers.authorization).toBe("Bearer access-2");
    expect(session.getState()).toMatchObject({ accessToken: null, refreshToken: null, authType: null });
  });

  it("sends one sign-out to an unreachable service and keeps the session cleared", async () => {
    const { service, session, auth } = setUp(signedInOrganization);
    service.answer("POST", `${ORG}/logout`, "network-error");
    void auth.logout();
    await settle(Promise.resolve());
    expect(session.getState()).toMatchObject({ accessToken: null, organization: null, authType: null });
    expect(service.seen).toHaveLength(1);
    expect(console.warn).toHaveBeenCalledTimes(1);
  });

  it("sends nothing when nobody is signed in", async () => {
    const { service, auth } = setUp();
    void auth.logout();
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

  it.each<[string, Partial<SessionFields>, Answer, boolean]>([
    ["a 401 ends an organization's session", signedInOrganization, { status: 401 }, true],
    ["a 401 ends an emergency room's session", signedInEmergencyRoom, { status: 401 }, true],
    ["a 403 ends the session", signedInOrganization, { status: 403 }, true],
    [
      "success false ends the session",
      signedInEmergencyRoom,
      { status: 200, body: { success: false, data: null, meta: {} } },
      true,
    ],
    [
      "success false on a 400 ends the session",
      signedInOrganization,
      { status: 400, body: { success: false, data: null, meta: {} } },
      true,
    ],
    ["a 500 keeps the session", signedInOrganization, { status: 500 }, false],
    ["a 503 keeps the session", signedInEmergencyRoom, { status: 503 }, false],
    ["a 502 without an envelope keeps the session", signedInOrganization, { status: 502 }, false],
    ["an unreachable service keeps the session", signedInOrganization, "network-error", false],
  ])("%s", async (_name, stored, answer, ends) => {
    const { service, session, auth } = setUp(stored);
    const area = stored.authType === "organization" ? ORG : ER;
    service.answer("POST", `${area}/auth/refresh-token`, answer);
    auth.startTokenRefresh();
    await vi.advanceTimersByTimeAsync(600_000);
    expect(service.seen.map((request) => request.path)).toEqual([`${area}/auth/refresh-token`]);
    if (ends) {
      expect(session.getState()).toMatchObject({ ...signedOut, endedBy: "refused" });
      expect(auth.isTokenRefreshRunning()).toBe(false);
      await vi.advanceTimersByTimeAsync(600_000);
      expect(service.seen).toHaveLength(1);
    } else {
      expect(storedFields(session.getState())).toEqual({ ...signedOut, ...stored });
      expect(auth.isTokenRefreshRunning()).toBe(true);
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
    auth.endSession("signed-out");
    answer(new Response(JSON.stringify(envelope({ accessToken: "late", refreshToken: "late" })), { status: 200 }));
    await vi.advanceTimersByTimeAsync(0);
    expect(session.getState()).toMatchObject({ accessToken: null, refreshToken: null });
  });
});

describe("the session's one writer", () => {
  const refreshed = { status: 200, body: envelope({ accessToken: "access-2", refreshToken: "refresh-2" }) };

  it.each<[string, Partial<SessionFields>, Answer[], Answer[]]>([
    ["no refresh token to cure it with", { ...signedInOrganization, refreshToken: null }, [{ status: 401 }], []],
    ["the refresh refused", signedInOrganization, [{ status: 401 }], [{ status: 401 }]],
    ["the repeat refused with the new pair", signedInOrganization, [{ status: 401 }, { status: 401 }], [refreshed]],
  ])(
    "a 401 the client cannot cure (%s) ends the session as refused, for every subscriber",
    async (_name, stored, profile, refresh) => {
      const { service, session, auth } = setUp(stored);
      service.answer("GET", `${ORG}/profile`, ...profile);
      service.answer("POST", `${ORG}/auth/refresh-token`, ...refresh);
      auth.startTokenRefresh();
      const seen: [string, unknown][] = [];
      for (const name of ["first", "second"]) {
        session.subscribe((state, previous) => {
          if (previous.accessToken && !state.accessToken) seen.push([name, state.endedBy]);
        });
      }
      const { error } = await settle(auth.clients.organization.get("profile"));
      expect((error as Error).message).toMatch(/status code 401/);
      expect(storedFields(session.getState())).toEqual(signedOut);
      expect(seen).toEqual([
        ["first", "refused"],
        ["second", "refused"],
      ]);
      expect(auth.isTokenRefreshRunning()).toBe(false);
    },
  );

  it("keeps the session going with the pair a cured 401 brought", async () => {
    const { service, session, auth } = setUp(signedInOrganization);
    service.answer("GET", `${ORG}/profile`, { status: 401 }, { status: 200, body: envelope({ id: "org-1" }) });
    service.answer("POST", `${ORG}/auth/refresh-token`, refreshed);
    expect((await settle(auth.clients.organization.get("profile"))).value).toEqual(envelope({ id: "org-1" }));
    expect(session.getState()).toMatchObject({ accessToken: "access-2", refreshToken: "refresh-2", endedBy: null });
  });

  it("lets neither a late 401 nor a late pair touch a session the user has ended", async () => {
    const { service, session, auth } = setUp(signedInOrganization);
    let release!: () => void;
    const held = new Promise<void>((resolve) => (release = resolve));
    service.answer("GET", `${ORG}/hospitals`, { status: 401 }, { status: 200, body: envelope([]) });
    service.answer("POST", `${ORG}/auth/refresh-token`, { ...refreshed, after: held });
    service.answer("GET", `${ORG}/profile`, { status: 401, after: held });
    const renewed = auth.clients.organization.get("hospitals");
    const refused = auth.clients.organization.get("profile").catch(() => undefined);
    await vi.waitFor(() => expect(service.seen.map((request) => request.path)).toContain(`${ORG}/auth/refresh-token`));
    await vi.waitFor(() => expect(service.seen.map((request) => request.path)).toContain(`${ORG}/profile`));
    auth.endSession("signed-out");
    release();
    expect((await settle(renewed)).value).toEqual(envelope([]));
    await settle(refused);
    expect(service.seen.at(-1)?.headers.authorization).toBe("Bearer access-2");
    expect(session.getState()).toMatchObject({ ...signedOut, endedBy: "signed-out" });
  });
});
