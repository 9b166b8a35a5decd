// @vitest-environment node
import { describe, expect, it } from "vitest";
import { homePathForRole, loginPathForRole, mustRedirect, roleForPath } from "./accessRules";

describe("role paths", () => {
  it.each([
    ["organization", "/home", "/login"],
    ["emergency_room", "/er/reports", "/er/login"],
    [null, "/", "/"],
    ["admin", "/", "/"],
    ["Organization", "/", "/"],
  ])("%s: home %s, sign-in %s", (role, home, login) => {
    expect(homePathForRole(role)).toBe(home);
    expect(loginPathForRole(role)).toBe(login);
  });
});

describe("roleForPath", () => {
  it.each([
    ["/er/reports", "emergency_room"],
    ["/er/login", "emergency_room"],
    ["/er/", "emergency_room"],
    ["/er", null],
    ["/er-rooms", null],
    ["/ER/reports", null],
    ["/login", "organization"],
    ["/loginx", "organization"],
    ["/home", null],
    ["/", null],
  ])("%s → %s", (path, role) => {
    expect(roleForPath(path)).toBe(role);
  });
});

describe("mustRedirect", () => {
  const org = { id: 1 };
  const er = { id: 2 };
  it.each([
    ["/", null, null, false],
    ["/login", null, null, false],
    ["/er/login", null, null, false],
    ["/home", null, null, true],
    ["/home", org, null, false],
    ["/home", null, er, true],
    ["/er-rooms", null, er, true],
    ["/loginagain", null, null, true],
    ["/er/reports", org, null, true],
    ["/er/reports", null, er, false],
    ["/er/unknown", null, er, false],
    ["/er/unknown", null, null, true],
    ["/HOME/", org, null, false],
    ["/login/", null, null, true],
  ])("%s with organization %j and emergency room %j → %s", (path, organization, emergencyRoom, expected) => {
    expect(mustRedirect(path, organization, emergencyRoom)).toBe(expected);
  });
});
