// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { envelope, fakeService } from "../core/api/fakeService.testkit";
import { useSessionStore } from "../core/session";
import { OrganizationApi } from "./api";
import { AREA_REFRESH_INTERVAL_MS, createOrganizationSession } from "./organizationSession";

const signedInAnswer = envelope({
  accessToken: "access-1",
  refreshToken: "refresh-1",
  organization: { id: 42, name: "Crescent" },
});
const credentials = { userName: "crescent", password: "a-long-password" };

function stored() {
  return {
    accessToken: localStorage.getItem("accessToken"),
    refreshToken: localStorage.getItem("refreshToken"),
    organizationId: localStorage.getItem("organizationId"),
  };
}

function harness() {
  const parts = {
    storage: () => localStorage,
    signIn: vi.fn(async (_credentials: unknown): Promise<unknown> => signedInAnswer),
    signOut: vi.fn(async (): Promise<unknown> => envelope(null)),
    refresh: vi.fn(async (_token: string): Promise<unknown> =>
      envelope({ accessToken: "access-2", refreshToken: "refresh-2" }),
    ),
    reloadAt: vi.fn(),
    warn: vi.fn(),
  };
  return { parts, session: createOrganizationSession(parts) };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe("the organization area's session helpers", () => {
  it("sign in: keep the pair and the organization's number, and refresh the pair every 10 minutes", async () => {
    const { parts, session } = harness();
    await session.login(credentials);
    expect(parts.signIn).toHaveBeenCalledWith(credentials);
    expect(stored()).toEqual({ accessToken: "access-1", refreshToken: "refresh-1", organizationId: "42" });
    expect(session.isLoggedIn()).toBe(true);
    expect(session.getCurrentOrganizationId()).toBe(42);

    await vi.advanceTimersByTimeAsync(AREA_REFRESH_INTERVAL_MS - 1);
    expect(parts.refresh).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(parts.refresh).toHaveBeenCalledExactlyOnceWith("refresh-1");
    expect(stored()).toEqual({ accessToken: "access-2", refreshToken: "refresh-2", organizationId: "42" });
  });

  it("signing in again leaves one timer running", async () => {
    const { parts, session } = harness();
    await session.login(credentials);
    await session.login(credentials);
    await vi.advanceTimersByTimeAsync(AREA_REFRESH_INTERVAL_MS);
    expect(parts.refresh).toHaveBeenCalledTimes(1);
  });

  it("an answer without data stores nothing and starts no timer", async () => {
    const { parts, session } = harness();
    parts.signIn.mockResolvedValueOnce({ success: false, data: null, meta: {} });
    await session.login(credentials);
    expect(stored()).toEqual({ accessToken: null, refreshToken: null, organizationId: null });
    expect(session.isRefreshTimerRunning()).toBe(false);
  });

  it("a timer tick without a stored refresh token asks for nothing", async () => {
    const { parts, session } = harness();
    await session.login(credentials);
    localStorage.removeItem("refreshToken");
    await vi.advanceTimersByTimeAsync(AREA_REFRESH_INTERVAL_MS);
    expect(parts.refresh).not.toHaveBeenCalled();
    expect(session.isRefreshTimerRunning()).toBe(true);
  });

  it("a failed refresh signs the area out", async () => {
    const { parts, session } = harness();
    await session.login(credentials);
    parts.refresh.mockRejectedValueOnce(new Error("Request failed with status code 401"));
    await vi.advanceTimersByTimeAsync(AREA_REFRESH_INTERVAL_MS);
    expect(parts.signOut).toHaveBeenCalledTimes(1);
    expect(stored()).toEqual({ accessToken: null, refreshToken: null, organizationId: null });
    expect(session.isRefreshTimerRunning()).toBe(false);
    expect(parts.reloadAt).toHaveBeenCalledExactlyOnceWith("/login");
  });

  it.each([
    ["succeeds", false],
    ["fails", true],
  ])(
    "sign out whose call %s: the entries go, the timer stops and the sign-in route loads afresh",
    async (_name, fails) => {
      const { parts, session } = harness();
      await session.login(credentials);
      if (fails) parts.signOut.mockRejectedValueOnce(new Error("Request failed with status code 500"));
      await session.logout();
      expect(stored()).toEqual({ accessToken: null, refreshToken: null, organizationId: null });
      expect(session.isLoggedIn()).toBe(false);
      expect(session.isRefreshTimerRunning()).toBe(false);
      expect(parts.reloadAt).toHaveBeenCalledExactlyOnceWith("/login");
      expect(parts.warn).toHaveBeenCalledTimes(fails ? 1 : 0);
      if (fails) expect(parts.warn.mock.calls[0][0]).not.toMatch(/access|refresh-1/);
    },
  );

  it.each<[string, Record<string, string>, boolean, number | null, string | null]>([
    ["nothing stored", {}, false, null, null],
    ["a token alone", { accessToken: "a" }, false, null, "a"],
    ["an organization alone", { organizationId: "7" }, false, 7, null],
    ["both", { accessToken: "a", organizationId: "7" }, true, 7, "a"],
    ["a number that is not one", { accessToken: "a", organizationId: "seven" }, true, null, "a"],
  ])("with %s stored", (_name, entries, loggedIn, organizationId, accessToken) => {
    for (const [name, value] of Object.entries(entries)) localStorage.setItem(name, value);
    const { session } = harness();
    expect(session.isLoggedIn()).toBe(loggedIn);
    expect(session.getCurrentOrganizationId()).toBe(organizationId);
    expect(session.getAccessToken()).toBe(accessToken);
  });
});

describe("OrganizationApi's sign-in helper", () => {
  afterEach(() => useSessionStore.getState().clearAuth());

  it("posts the credentials to the area's login and keeps the answer in the plain entries", async () => {
    const service = fakeService();
    service.answer("POST", "/api/organization/login", { status: 200, body: signedInAnswer });
    await expect(OrganizationApi.login(credentials)).resolves.toBeUndefined();
    expect(JSON.parse(service.seen[0].body)).toEqual(credentials);
    expect(stored()).toEqual({ accessToken: "access-1", refreshToken: "refresh-1", organizationId: "42" });
    expect(OrganizationApi.isLoggedIn()).toBe(true);
  });

  it("refused credentials leave the signed-in session alone", async () => {
    const service = fakeService();
    useSessionStore.getState().setTokens("screen-access", "screen-refresh");
    useSessionStore.getState().setAuthType("organization");
    service.answer("POST", "/api/organization/login", { status: 401 });
    await expect(OrganizationApi.login(credentials)).rejects.toThrow(/status code 401/);
    expect(service.seen.map((request) => request.path)).toEqual(["/api/organization/login"]);
    expect(useSessionStore.getState()).toMatchObject({ accessToken: "screen-access", refreshToken: "screen-refresh" });
  });
});
