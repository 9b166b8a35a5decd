// @vitest-environment jsdom
import { act, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { Route, Routes } from "react-router";
import { envelope } from "../api/fakeService.testkit";
import { ProtectedRoute } from "../routes/ProtectedRoute";
import {
  EMERGENCY_ROOM,
  ORGANIZATION,
  emergencyRoomSession,
  organizationSession,
  renderWithAuth,
} from "./authFixture.testkit";
import { useAuth } from "./useAuth";
import { useRouteWatch } from "./useRouteWatch";
import type { AuthContextValue } from "./AuthProvider";

let context: AuthContextValue;

function Screens() {
  useRouteWatch();
  context = useAuth();
  return (
    <Routes>
      <Route path="/" element={<p>landing</p>} />
      <Route path="/login" element={<p>organization sign-in</p>} />
      <Route path="/er/login" element={<p>emergency-room sign-in</p>} />
      <Route
        path="/home"
        element={
          <ProtectedRoute role="organization">
            <p>dashboard</p>
          </ProtectedRoute>
        }
      />
      <Route
        path="/er-rooms"
        element={
          <ProtectedRoute role="organization">
            <p>accounts</p>
          </ProtectedRoute>
        }
      />
      <Route
        path="/er/reports"
        element={
          <ProtectedRoute role="emergency_room">
            <p>er reports</p>
          </ProtectedRoute>
        }
      />
      <Route path="*" element={<p>not found</p>} />
    </Routes>
  );
}

async function landsOn(path: string) {
  await waitFor(() => expect(screen.getByTestId("path").textContent).toBe(path));
}

beforeEach(() => {
  vi.spyOn(console, "warn").mockImplementation(() => {});
  vi.spyOn(console, "error").mockImplementation(() => {});
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe("start-up and the guards", () => {
  it.each([
    ["emergency room at /", emergencyRoomSession, "/", "/er/reports", "er reports"],
    ["organization at /", organizationSession, "/", "/home", "dashboard"],
    ["nobody at /", {}, "/", "/", "landing"],
    ["nobody at /home", {}, "/home", "/login", "organization sign-in"],
    ["emergency room at /home", emergencyRoomSession, "/home", "/login", "organization sign-in"],
    ["organization at /er/reports", organizationSession, "/er/reports", "/er/login", "emergency-room sign-in"],
    ["emergency room at /er-rooms", emergencyRoomSession, "/er-rooms", "/login", "organization sign-in"],
    ["organization at /HOME/", organizationSession, "/HOME/", "/HOME/", "dashboard"],
    [
      "organization role without its record",
      { ...organizationSession, organization: null },
      "/home",
      "/login",
      "organization sign-in",
    ],
    ["nobody at a longer /login path", {}, "/loginx", "/login", "organization sign-in"],
    ["organization at /login", organizationSession, "/login", "/login", "organization sign-in"],
    ["emergency room at an unknown /er/ path", emergencyRoomSession, "/er/unknown", "/er/unknown", "not found"],
    ["nobody at an unknown /er/ path", {}, "/er/unknown", "/er/login", "emergency-room sign-in"],
    ["organization at /er-rooms/5", organizationSession, "/er-rooms/5", "/er-rooms/5", "not found"],
  ])("%s goes to %s", async (_name, session, path, expected, shown) => {
    const { service } = renderWithAuth(<Screens />, { path, session });
    await landsOn(expected);
    expect(await screen.findByText(shown)).toBeTruthy();
    expect(service.seen).toHaveLength(0);
  });

  it("restores the stored role's record only", async () => {
    renderWithAuth(<Screens />, { path: "/", session: { ...emergencyRoomSession, organization: ORGANIZATION } });
    await landsOn("/er/reports");
    expect(context.organization).toBeNull();
    expect(context.emergencyRoom).toEqual(EMERGENCY_ROOM);
    expect(context.isInitialized).toBe(true);
  });

  it("fails outside an AuthProvider", () => {
    function Reader() {
      useAuth();
      return null;
    }
    expect(() => render(<Reader />)).toThrow("useAuth must be used within an AuthProvider");
  });
});

describe("sign-in and sign-out", () => {
  it("signs an organization in, stores the session and goes to /home", async () => {
    const { service, session } = renderWithAuth(<Screens />, { path: "/login" });
    await landsOn("/login");
    service.answer("POST", "/api/organization/auth/login", {
      status: 200,
      body: envelope({ accessToken: "a", refreshToken: "r", organization: ORGANIZATION }),
    });
    await act(() => context.loginOrganization({ userName: "demo-org", password: "demo-org-password" }));
    await landsOn("/home");
    expect(await screen.findByText("dashboard")).toBeTruthy();
    expect(session.getState()).toMatchObject({
      accessToken: "a",
      refreshToken: "r",
      authType: "organization",
      organization: ORGANIZATION,
      emergencyRoom: null,
    });
  });

  it("replaces an organization's session by an emergency room's", async () => {
    const { service, session } = renderWithAuth(<Screens />, { path: "/er/login", session: organizationSession });
    service.answer("POST", "/api/emergency-room/auth/login", {
      status: 200,
      body: envelope({ accessToken: "b", refreshToken: "s", emergencyRoom: EMERGENCY_ROOM }),
    });
    await landsOn("/er/login");
    await act(() => context.loginEmergencyRoom({ userName: "er-central", password: "er-central-password" }));
    await landsOn("/er/reports");
    expect(context.organization).toBeNull();
    expect(session.getState()).toMatchObject({
      authType: "emergency_room",
      organization: null,
      emergencyRoom: EMERGENCY_ROOM,
    });
  });

  it("raises the emergency-room failure's message once and stays", async () => {
    const { service, session, showErrorText, showErrorToast } = renderWithAuth(<Screens />, { path: "/er/login" });
    service.answer("POST", "/api/emergency-room/auth/login", { status: 401, body: { message: "Invalid credentials" } });
    await landsOn("/er/login");
    let failure: unknown;
    await act(() =>
      context
        .loginEmergencyRoom({ userName: "er-central", password: "wrong-password-1" })
        .catch((error) => (failure = error)),
    );
    expect((failure as Error).message).toBe("Invalid username or password");
    expect(showErrorText.mock.calls).toEqual([["Invalid username or password"]]);
    expect(showErrorToast).not.toHaveBeenCalled();
    expect(context.isLoading).toBe(false);
    expect(session.getState().accessToken).toBeNull();
    expect(screen.getByTestId("path").textContent).toBe("/er/login");
  });

  it("signs out to / with an empty session and cache even when the service is unreachable", async () => {
    const { service, session, queryClient } = renderWithAuth(<Screens />, {
      path: "/home",
      session: organizationSession,
    });
    await screen.findByText("dashboard");
    queryClient.setQueryData(["hospitals-names"], ["a"]);
    service.answer("POST", "/api/organization/logout", "network-error", "network-error", "network-error");
    await act(() => context.logout());
    await landsOn("/");
    expect(await screen.findByText("landing")).toBeTruthy();
    expect(session.getState()).toMatchObject({
      accessToken: null,
      refreshToken: null,
      authType: null,
      organization: null,
    });
    expect(queryClient.getQueryCache().getAll()).toHaveLength(0);
    expect(context.isLoading).toBe(false);
  });

  it.each([
    [
      "a successful sign-in of the other role drops them",
      { status: 200, body: envelope({ accessToken: "b", refreshToken: "s", emergencyRoom: EMERGENCY_ROOM }) },
      0,
    ],
    ["a refused sign-in keeps them", { status: 401, body: { message: "Invalid credentials" } }, 2],
  ])("entries cached for an organization: %s", async (_name, answer, left) => {
    const { service, queryClient } = renderWithAuth(<Screens />, { path: "/er/login", session: organizationSession });
    await landsOn("/er/login");
    queryClient.setQueryData(["hospitals-list"], [{ id: 1, name: "the organization's" }]);
    queryClient.setQueryData(["emergencyRooms", 0, 10], ["a"]);
    service.answer("POST", "/api/emergency-room/auth/login", answer);
    await act(() =>
      context.loginEmergencyRoom({ userName: "er-central", password: "er-central-password" }).catch(() => undefined),
    );
    expect(queryClient.getQueryCache().getAll()).toHaveLength(left);
    expect(context.isLoading).toBe(false);
  });

  it("signs out at once while the service's sign-out is still on its way", async () => {
    const { service, session } = renderWithAuth(<Screens />, { path: "/home", session: organizationSession });
    await screen.findByText("dashboard");
    service.answer("POST", "/api/organization/logout", "hang");
    await act(() => context.logout());
    await landsOn("/");
    expect(session.getState()).toMatchObject({ accessToken: null, authType: null });
    expect(context.organization).toBeNull();
    await waitFor(() =>
      expect(service.seen.map((request) => request.headers.authorization)).toEqual(["Bearer access-1"]),
    );
  });

  it("reloads the stored role's record through refreshAuth", async () => {
    const { service, session } = renderWithAuth(<Screens />, { path: "/home", session: organizationSession });
    await screen.findByText("dashboard");
    service.answer("GET", "/api/organization/profile", {
      status: 200,
      body: envelope({ id: "org-1", name: "Renamed" }),
    });
    await act(() => context.refreshAuth());
    expect(context.organization).toEqual({ id: "org-1", name: "Renamed" });
    expect(session.getState().organization).toEqual({ id: "org-1", name: "Renamed" });
  });
});
