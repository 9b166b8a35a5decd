// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { BASE, envelope, fakeService } from "../core/api/fakeService.testkit";
import { ServiceClient } from "../core/api/ServiceClient";
import { AuthService, TOKEN_REFRESH_PERIOD_MS } from "../core/auth/AuthService";
import { memorySessionStore } from "../core/auth/memorySessionStore.testkit";
import { sessionStateOf, signedOutState, useSessionStore, type SessionState } from "../core/session";
import { OrganizationApi } from "./api";
import { createOrganizationSession } from "./organizationSession";

const AREA = "/api/organization";
const ORGANIZATION = { id: 42, name: "Crescent" };
const signedInAnswer = envelope({ accessToken: "access-1", refreshToken: "refresh-1", organization: ORGANIZATION });
const credentials = { userName: "crescent", password: "a-long-password" };

function plainEntries() {
  return ["accessToken", "refreshToken", "organizationId"].map((name) => localStorage.getItem(name));
}

function harness(initial: Partial<SessionState> = {}) {
  const service = fakeService();
  const store = memorySessionStore(initial);
  const auth = new AuthService({
    session: store,
    clients: (port) => ({
      organization: new ServiceClient(AREA, { baseUrl: BASE, session: port, language: () => "en" }),
      emergency_room: new ServiceClient("/api/emergency-room", { baseUrl: BASE, session: port, language: () => "en" }),
    }),
    baseUrl: BASE,
    showErrorToast: vi.fn(),
    showErrorText: vi.fn(),
    translate: (key) => key,
  });
  const reloadAt = vi.fn();
  const helpers = createOrganizationSession({
    auth,
    session: store,
    signIn: (given) => auth.clients.organization.post("login", given, undefined, { refreshOnUnauthorized: false }),
    reloadAt,
  });
  return { service, store, auth, helpers, reloadAt };
}

beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(console, "warn").mockImplementation(() => {});
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe("the organization area's session helpers", () => {
  it("sign in into the one session store and renew on its one timer, keeping no copy of their own", async () => {
    const { service, store, auth, helpers } = harness();
    service.answer("POST", `${AREA}/login`, { status: 200, body: signedInAnswer });
    await helpers.login(credentials);
    expect(JSON.parse(service.seen[0].body)).toEqual(credentials);
    expect(sessionStateOf(store.getState())).toEqual({
      ...signedOutState,
      accessToken: "access-1",
      refreshToken: "refresh-1",
      authType: "organization",
      organization: ORGANIZATION,
    });
    expect([helpers.isLoggedIn(), helpers.getAccessToken(), helpers.getCurrentOrganizationId()]).toEqual([
      true,
      "access-1",
      42,
    ]);
    expect(plainEntries()).toEqual([null, null, null]);
    expect(helpers.isRefreshTimerRunning()).toBe(auth.isTokenRefreshRunning());

    service.answer("POST", `${AREA}/auth/refresh-token`, {
      status: 200,
      body: envelope({ accessToken: "access-2", refreshToken: "refresh-2" }),
    });
    await vi.advanceTimersByTimeAsync(TOKEN_REFRESH_PERIOD_MS);
    expect(JSON.parse(service.seen[1].body)).toEqual({ refreshToken: "refresh-1" });
    expect(helpers.getAccessToken()).toBe("access-2");
    expect(store.getState().refreshToken).toBe("refresh-2");
  });

  it.each([
    ["no data", { success: false, data: null, meta: {} }],
    ["half a pair", envelope({ accessToken: "access-1", organization: ORGANIZATION })],
  ])("an answer with %s leaves the session that was signed in, and its timer", async (_name, answer) => {
    const stored = { accessToken: "er-access", refreshToken: "er-refresh", authType: "emergency_room" as const };
    const { service, store, auth, helpers } = harness(stored);
    auth.resume();
    service.answer("POST", `${AREA}/login`, { status: 200, body: answer });
    await helpers.login(credentials);
    expect(store.getState()).toMatchObject(stored);
    expect(helpers.isLoggedIn()).toBe(false);
    expect(helpers.isRefreshTimerRunning()).toBe(true);
    auth.stopTokenRefresh();
  });

  it.each([
    ["succeeds", { status: 200, body: envelope(null) }],
    ["fails", { status: 500 }],
  ] as const)(
    "sign out whose call %s: the session ends, the timer stops, then the sign-in route loads afresh",
    async (_name, answer) => {
      const { service, store, helpers, reloadAt } = harness();
      service.answer("POST", `${AREA}/login`, { status: 200, body: signedInAnswer });
      service.answer("POST", `${AREA}/logout`, answer, answer, answer);
      await helpers.login(credentials);
      const signingOut = helpers.logout();
      expect(store.getState()).toMatchObject({ ...signedOutState, endedBy: "signed-out" });
      expect(helpers.isRefreshTimerRunning()).toBe(false);
      // The reload waits for the service's sign-out, which a reload would cut short.
      expect(reloadAt).not.toHaveBeenCalled();
      await vi.advanceTimersByTimeAsync(10_000);
      await signingOut;
      expect(service.requestsTo(`${AREA}/logout`)[0].headers.authorization).toBe("Bearer access-1");
      expect(reloadAt.mock.calls).toEqual([["/login"]]);
      expect(helpers.isLoggedIn()).toBe(false);
    },
  );

  it.each<[string, Partial<SessionState>, boolean, number | null, string | null]>([
    ["nobody", {}, false, null, null],
    ["an organization", { accessToken: "a", authType: "organization", organization: { id: 7 } }, true, 7, "a"],
    [
      "an id written in digits",
      { accessToken: "a", authType: "organization", organization: { id: "7" } },
      true,
      7,
      "a",
    ],
    [
      "an id that is no number",
      { accessToken: "a", authType: "organization", organization: { id: "seven" } },
      false,
      null,
      "a",
    ],
    ["an organization without its record", { accessToken: "a", authType: "organization" }, false, null, "a"],
    ["an emergency room", { accessToken: "a", authType: "emergency_room", organization: { id: 7 } }, false, null, null],
  ])("with %s signed in", (_name, stored, loggedIn, organizationId, accessToken) => {
    const { helpers } = harness(stored);
    expect([helpers.isLoggedIn(), helpers.getCurrentOrganizationId(), helpers.getAccessToken()]).toEqual([
      loggedIn,
      organizationId,
      accessToken,
    ]);
  });
});

describe("OrganizationApi's sign-in helper", () => {
  afterEach(() => useSessionStore.getState().clearAuth());

  it("posts the credentials to the area's login and signs the organization in for the screens", async () => {
    const service = fakeService();
    service.answer("POST", `${AREA}/login`, { status: 200, body: signedInAnswer });
    await expect(OrganizationApi.login(credentials)).resolves.toBeUndefined();
    expect(JSON.parse(service.seen[0].body)).toEqual(credentials);
    expect(useSessionStore.getState()).toMatchObject({ accessToken: "access-1", organization: ORGANIZATION });
    expect(OrganizationApi.isLoggedIn()).toBe(true);
    expect(plainEntries()).toEqual([null, null, null]);
  });

  it("refused credentials leave the signed-in session alone", async () => {
    const service = fakeService();
    useSessionStore.getState().setTokens("screen-access", "screen-refresh");
    useSessionStore.getState().setAuthType("organization");
    service.answer("POST", `${AREA}/login`, { status: 401 });
    await expect(OrganizationApi.login(credentials)).rejects.toThrow(/status code 401/);
    expect(service.seen.map((request) => request.path)).toEqual([`${AREA}/login`]);
    expect(useSessionStore.getState()).toMatchObject({ accessToken: "screen-access", refreshToken: "screen-refresh" });
  });
});
