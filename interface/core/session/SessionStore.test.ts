// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { createSessionStore, hasSession, sessionStateOf, signedOutState, type SessionState } from "./SessionStore";

const organization = { id: "org-1", name: "North Hospitals", translations: [{ language: "en", name: "North" }] };
const emergencyRoom = { id: "er-7", userName: "er.admin" };

function stored(): unknown {
  const raw = localStorage.getItem("auth-storage");
  return raw === null ? null : JSON.parse(raw);
}

afterEach(() => vi.restoreAllMocks());

describe("session store restore", () => {
  it.each<[string, string | null, SessionState]>([
    ["no entry", null, signedOutState],
    ["invalid JSON", "{not json", signedOutState],
    [
      "a full session",
      JSON.stringify({
        state: { accessToken: "a", refreshToken: "r", organization, emergencyRoom: null, authType: "organization" },
        version: 0,
      }),
      { accessToken: "a", refreshToken: "r", organization, emergencyRoom: null, authType: "organization" },
    ],
    [
      "tokens without a role",
      JSON.stringify({ state: { accessToken: "a", refreshToken: "r", authType: null }, version: 0 }),
      { ...signedOutState, accessToken: "a", refreshToken: "r" },
    ],
    [
      "another version",
      JSON.stringify({ state: { accessToken: "a", refreshToken: "r", authType: "organization" }, version: 1 }),
      signedOutState,
    ],
    [
      "a missing version counts as a match",
      JSON.stringify({ state: { accessToken: "a", authType: "emergency_room" } }),
      { ...signedOutState, accessToken: "a", authType: "emergency_room" },
    ],
    [
      "a version that is not a number counts as a match",
      JSON.stringify({ state: { refreshToken: "r" }, version: "0" }),
      { ...signedOutState, refreshToken: "r" },
    ],
    ["a state that is not an object", JSON.stringify({ state: "x", version: 0 }), signedOutState],
    [
      "unknown members are ignored",
      JSON.stringify({ state: { accessToken: "a", clearAuth: null, extra: 1 }, version: 0 }),
      { ...signedOutState, accessToken: "a" },
    ],
  ])("%s", (_name, entry, expected) => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    if (entry !== null) localStorage.setItem("auth-storage", entry);
    const store = createSessionStore();
    expect(sessionStateOf(store.getState())).toEqual(expected);
    expect(store.getState()).not.toHaveProperty("extra");
    expect(typeof store.getState().clearAuth).toBe("function");
    // Restoring writes nothing: the entry stays exactly as it was.
    expect(localStorage.getItem("auth-storage")).toBe(entry);
  });

  it("logs that another version could not be migrated", () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    localStorage.setItem("auth-storage", JSON.stringify({ state: { accessToken: "secret-token" }, version: 1 }));
    createSessionStore();
    expect(error).toHaveBeenCalledWith(expect.stringContaining("couldn't be migrated"));
    expect(JSON.stringify(error.mock.calls)).not.toContain("secret-token");
  });
});

describe("session store write-through", () => {
  it.each<[string, (store: ReturnType<typeof createSessionStore>) => void, Partial<SessionState>]>([
    ["setTokens", (s) => s.getState().setTokens("a2", "r2"), { accessToken: "a2", refreshToken: "r2" }],
    ["setOrganization", (s) => s.getState().setOrganization({ id: "org-2" }), { organization: { id: "org-2" } }],
    ["setEmergencyRoom", (s) => s.getState().setEmergencyRoom(emergencyRoom), { emergencyRoom }],
    ["setAuthType", (s) => s.getState().setAuthType("emergency_room"), { authType: "emergency_room" }],
    ["replaceFields", (s) => s.getState().replaceFields({ accessToken: "a3" }), { accessToken: "a3" }],
    ["clearAuth", (s) => s.getState().clearAuth(), signedOutState],
  ])("%s changes only its fields and writes the whole state at once", (_name, operate, changed) => {
    const before: SessionState = {
      accessToken: "a",
      refreshToken: "r",
      organization,
      emergencyRoom: null,
      authType: "organization",
    };
    localStorage.setItem("auth-storage", JSON.stringify({ state: before, version: 0 }));
    const store = createSessionStore();
    operate(store);
    const after = { ...before, ...changed };
    expect(sessionStateOf(store.getState())).toEqual(after);
    expect(stored()).toEqual({ state: after, version: 0 });
  });

  it("first start: no entry until the first operation, then all five fields and version 0", () => {
    const store = createSessionStore();
    expect(localStorage.getItem("auth-storage")).toBeNull();
    store.getState().setAuthType("organization");
    expect(stored()).toEqual({ state: { ...signedOutState, authType: "organization" }, version: 0 });
  });

  it("keeps the other record and the role over setTokens and a restart", () => {
    const first = createSessionStore();
    first.getState().setEmergencyRoom(emergencyRoom);
    first.getState().setAuthType("emergency_room");
    first.getState().setTokens("a", "r");
    const restarted = createSessionStore();
    expect(sessionStateOf(restarted.getState())).toEqual({
      accessToken: "a",
      refreshToken: "r",
      organization: null,
      emergencyRoom,
      authType: "emergency_room",
    });
    expect(hasSession(restarted.getState())).toBe(true);
  });

  it("clearAuth leaves the language choice and the three plain entries alone", () => {
    const neighbours = { language: "en", accessToken: "plain-a", refreshToken: "plain-r", organizationId: "org-9" };
    for (const [key, value] of Object.entries(neighbours)) localStorage.setItem(key, value);
    const store = createSessionStore();
    store.getState().setTokens("a", "r");
    store.getState().clearAuth();
    for (const [key, value] of Object.entries(neighbours)) expect(localStorage.getItem(key)).toBe(value);
    expect(stored()).toEqual({ state: signedOutState, version: 0 });
  });

  it("works in memory with a warning per change when the storage cannot be reached", () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    const store = createSessionStore(() => {
      throw new Error("storage disabled");
    });
    store.getState().setTokens("a", "r");
    store.getState().setAuthType("organization");
    expect(hasSession(store.getState())).toBe(true);
    expect(warn).toHaveBeenCalledTimes(2);
    expect(warn).toHaveBeenCalledWith(
      expect.stringContaining("Unable to update item 'auth-storage', the given storage is currently unavailable"),
    );
    expect(localStorage.getItem("auth-storage")).toBeNull();
  });

  it("tells subscribers about each change", () => {
    const store = createSessionStore();
    const seen: (string | null)[] = [];
    store.subscribe((now) => seen.push(now.accessToken));
    store.getState().setTokens("a", "r");
    store.getState().clearAuth();
    expect(seen).toEqual(["a", null]);
  });
});
