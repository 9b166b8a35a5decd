// @vitest-environment jsdom
import { useQuery } from "@tanstack/react-query";
import { act, fireEvent, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { Route, Routes } from "react-router";
import { envelope } from "../api/fakeService.testkit";
import type { Role, SessionState } from "../session";
import { ProtectedRoute } from "../routes/ProtectedRoute";
import { EMERGENCY_ROOM, emergencyRoomSession, organizationSession, renderWithAuth } from "./authFixture.testkit";
import type { AuthService } from "./AuthService";
import { useAuth } from "./useAuth";
import { useRouteWatch } from "./useRouteWatch";

const AREA: Record<Role, string> = { organization: "/api/organization", emergency_room: "/api/emergency-room" };
const SESSION: Record<Role, Partial<SessionState>> = {
  organization: organizationSession,
  emergency_room: emergencyRoomSession,
};

const workspaceScreens: [string, Role][] = [
  ["/home", "organization"],
  ["/er-rooms", "organization"],
  ["/reports", "organization"],
  ["/er/reports", "emergency_room"],
  ["/er/physicians", "emergency_room"],
  ["/er/patients", "emergency_room"],
];

// A workspace screen that asks the service for its data as it opens, as every real one does.
function Screen({ path, role, auth }: { path: string; role: Role; auth: AuthService }) {
  const { logout } = useAuth();
  const data = useQuery({ queryKey: ["screen", path], queryFn: () => auth.clients[role].get(`data${path}`) });
  return (
    <>
      <h1>{`screen ${path}`}</h1>
      <p>{data.status}</p>
      <button type="button" onClick={() => void logout()}>
        Logout
      </button>
    </>
  );
}

let context: ReturnType<typeof useAuth>;

function Screens({ auth }: { auth: AuthService }) {
  useRouteWatch();
  context = useAuth();
  return (
    <Routes>
      <Route path="/" element={<h1>landing</h1>} />
      <Route path="/login" element={<h1>organization sign-in</h1>} />
      <Route path="/er/login" element={<h1>emergency-room sign-in</h1>} />
      {workspaceScreens.map(([path, role]) => (
        <Route
          key={path}
          path={path}
          element={
            <ProtectedRoute role={role}>
              <Screen path={path} role={role} auth={auth} />
            </ProtectedRoute>
          }
        />
      ))}
      <Route path="*" element={<h1>not found</h1>} />
    </Routes>
  );
}

function showScreen(path: string, role: Role, answer: { status: number; body?: unknown }) {
  const shown = renderWithAuth((auth) => <Screens auth={auth} />, { path, session: SESSION[role] });
  shown.service.answer("GET", `${AREA[role]}/data${path}`, answer);
  shown.queryClient.setQueryData(["hospitals-list"], ["cached for this account"]);
  const ends: unknown[] = [];
  for (const watcher of ["first", "second"]) {
    shown.session.subscribe((state, previous) => {
      if (previous.accessToken && !state.accessToken) ends.push([watcher, state.endedBy]);
    });
  }
  return { ...shown, ends };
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

describe("a session the service no longer accepts", () => {
  it.each(workspaceScreens.map(([path, role]) => [path, role, role === "organization" ? "/login" : "/er/login"]))(
    "ends on %s (%s) with the cache cleared, the account's work stopped and the user at %s",
    async (path, role, signIn) => {
      const shown = showScreen(path, role as Role, { status: 401 });
      shown.service.answer("POST", `${AREA[role as Role]}/auth/refresh-token`, { status: 401 });
      await landsOn(signIn);
      expect(await screen.findByRole("heading", { name: /sign-in$/ })).toBeTruthy();
      expect(shown.session.getState()).toMatchObject({ accessToken: null, authType: null, endedBy: "refused" });
      expect(shown.ends).toEqual([
        ["first", "refused"],
        ["second", "refused"],
      ]);
      expect(shown.queryClient.getQueryData(["hospitals-list"])).toBeUndefined();
      expect(shown.stopAccountWork).toHaveBeenCalledTimes(1);
    },
  );

  it("also moves the user off a screen that no guard holds", async () => {
    const shown = renderWithAuth(<Screens auth={undefined as never} />, {
      path: "/no-such-screen",
      session: emergencyRoomSession,
    });
    await screen.findByRole("heading", { name: "not found" });
    shown.service.answer("GET", "/api/emergency-room/profile", { status: 401 });
    shown.service.answer("POST", "/api/emergency-room/auth/refresh-token", { status: 401 });
    await act(() => shown.authService.clients.emergency_room.get("profile").catch(() => undefined));
    await landsOn("/er/login");
  });
});

describe("signing out", () => {
  it.each<[string, Role]>([
    ["/reports", "organization"],
    ["/er/physicians", "emergency_room"],
  ])("from %s ends at the landing page, not at a sign-in", async (path, role) => {
    const shown = showScreen(path, role, { status: 200, body: envelope([]) });
    shown.service.answer("POST", `${AREA[role]}/logout`, { status: 200, body: envelope(null) });
    await screen.findByText("success");
    fireEvent.click(screen.getByRole("button", { name: "Logout" }));
    await landsOn("/");
    expect(await screen.findByRole("heading", { name: "landing" })).toBeTruthy();
    expect(shown.ends).toEqual([
      ["first", "signed-out"],
      ["second", "signed-out"],
    ]);
    expect(shown.queryClient.getQueryCache().getAll()).toHaveLength(0);
    expect(shown.stopAccountWork).toHaveBeenCalledTimes(1);
  });
});

describe("changes that keep or replace the account", () => {
  it("keeps the cache and the work through a renewed pair and a reloaded record", async () => {
    const shown = showScreen("/er/reports", "emergency_room", { status: 200, body: envelope([]) });
    await screen.findByText("success");
    act(() => {
      shown.session.getState().setTokens("access-2", "refresh-2");
      shown.session.getState().replaceFields({ emergencyRoom: { ...EMERGENCY_ROOM, userName: "renamed" } });
    });
    expect(shown.queryClient.getQueryData(["hospitals-list"])).toEqual(["cached for this account"]);
    expect(shown.stopAccountWork).not.toHaveBeenCalled();
    expect(screen.getByTestId("path").textContent).toBe("/er/reports");
  });

  it("clears and stops for another account signing in, and goes to its home instead of a sign-in", async () => {
    const shown = renderWithAuth((auth) => <Screens auth={auth} />, {
      path: "/er/login",
      session: organizationSession,
    });
    shown.queryClient.setQueryData(["hospitals-list"], ["the organization's"]);
    shown.service.answer("POST", "/api/emergency-room/auth/login", {
      status: 200,
      body: envelope({ accessToken: "b", refreshToken: "s", emergencyRoom: EMERGENCY_ROOM }),
    });
    shown.service.answer("GET", "/api/emergency-room/data/er/reports", { status: 200, body: envelope([]) });
    await screen.findByRole("heading", { name: "emergency-room sign-in" });
    await act(() => context.loginEmergencyRoom({ userName: "er-central", password: "er-central-password" }));
    await landsOn("/er/reports");
    expect(shown.queryClient.getQueryData(["hospitals-list"])).toBeUndefined();
    expect(shown.stopAccountWork).toHaveBeenCalledTimes(1);
  });
});
