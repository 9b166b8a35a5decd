import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { render } from "@testing-library/react";
import type { ReactNode } from "react";
import { MemoryRouter, useLocation } from "react-router";
import { vi } from "vitest";
import { BASE, fakeService } from "../api/fakeService.testkit";
import { ServiceClient } from "../api/ServiceClient";
import type { SessionState } from "../session";
import { AuthNavigator } from "./AuthNavigator";
import { AuthProvider } from "./AuthProvider";
import { AuthService } from "./AuthService";
import { memorySessionStore } from "./memorySessionStore.testkit";

export const ORGANIZATION = { id: "org-1", name: "Demo" };
export const EMERGENCY_ROOM = { id: "er-1", userName: "er-central" };

export const organizationSession: Partial<SessionState> = {
  accessToken: "access-1",
  refreshToken: "refresh-1",
  authType: "organization",
  organization: ORGANIZATION,
};

export const emergencyRoomSession: Partial<SessionState> = {
  accessToken: "access-1",
  refreshToken: "refresh-1",
  authType: "emergency_room",
  emergencyRoom: EMERGENCY_ROOM,
};

function ShowPath() {
  return <div data-testid="path">{useLocation().pathname}</div>;
}

// Authentication against the fake service, inside a memory router at the given address. Content
// given as a function gets the authentication service, to call the service with its clients.
export function renderWithAuth(
  content: ReactNode | ((authService: AuthService) => ReactNode),
  { path = "/", session: initial = {} } = {},
) {
  const service = fakeService();
  const session = memorySessionStore(initial);
  const showErrorToast = vi.fn();
  const showErrorText = vi.fn();
  const stopAccountWork = vi.fn();
  const authService = new AuthService({
    session,
    clients: (port) => ({
      organization: new ServiceClient("/api/organization", { baseUrl: BASE, session: port, language: () => "en" }),
      emergency_room: new ServiceClient("/api/emergency-room", { baseUrl: BASE, session: port, language: () => "en" }),
    }),
    baseUrl: BASE,
    showErrorToast,
    showErrorText,
    translate: (key) => (key === "loginPage.errors.Invalid credentials" ? "Invalid username or password" : key),
  });
  const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const view = render(
    <QueryClientProvider client={queryClient}>
      <AuthProvider authService={authService} session={session} stopAccountWork={stopAccountWork}>
        <MemoryRouter initialEntries={[path]}>
          <AuthNavigator />
          <ShowPath />
          {typeof content === "function" ? content(authService) : content}
        </MemoryRouter>
      </AuthProvider>
    </QueryClientProvider>,
  );
  return { ...view, service, session, authService, queryClient, showErrorToast, showErrorText, stopAccountWork };
}
