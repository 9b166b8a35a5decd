import { timeoutManager } from "@tanstack/react-query";
import { act } from "@testing-library/react";
import type { ReactNode } from "react";
import { MemoryRouter, Route, Routes } from "react-router";
import { afterEach, vi } from "vitest";
import { emergencyRoomClient, organizationClient } from "../../core/api/areas";
import { BASE, type Answer } from "../../core/api/fakeService.testkit";
import type { FakeService } from "../../core/api/renderWithService.testkit";
import { AuthNavigator } from "../../core/auth/AuthNavigator";
import { AuthProvider } from "../../core/auth/AuthProvider";
import { AuthService } from "../../core/auth/AuthService";
import { useAuth } from "../../core/auth/useAuth";
import { useSessionStore } from "../../core/session";
import {
  done,
  HOSPITAL_LIST,
  renderList,
  resetAroundEachTest as resetAroundEachListTest,
} from "../../core/lists/listFixture.testkit";
import { ShortcutsProvider } from "../../core/shortcuts";
import type { EmergencyCase } from "../api";
import { stopWatchingArrivals } from "../arrivals/runningWatch";
import { PatientCasesPage } from "./PatientCasesPage";

export const CASES = "/api/emergency-room/emergency-cases";
export const HOSPITALS = "/api/emergency-room/hospitals";
export const SPECIALISTS = "/api/emergency-room/physicians/names";

export const SPECIALIST_LIST = [
  { id: 4, drName: "Dr. Salem", specialtyName: "Cardiology" },
  { id: 5, drName: "Dr. Huda", specialtyName: "Neurology" },
];

/** A patient's case with a name in both languages, waiting inside with Dr. Salem and queue number 3. */
export function emergencyCase(id: number, firstName: string, overrides: Partial<EmergencyCase> = {}): EmergencyCase {
  return {
    id,
    status: "WAITING_INSIDE",
    specialistId: 4,
    specialist: { drName: "Dr. Salem" },
    queueNumber: 3,
    symptoms: "Chest pain",
    location: "Gate 2",
    createdAt: "2026-03-04T14:07:00",
    patient: {
      nationalId: `NID-${id}`,
      dateOfBirth: null,
      translations: [
        { language: "en", firstName, lastName: "Haddad" },
        { language: "ar", firstName: `${firstName}-ar`, lastName: "حداد" },
      ],
    },
    familyMember: null,
    ...overrides,
  };
}

export function cases(from: number, to: number): EmergencyCase[] {
  const list: EmergencyCase[] = [];
  for (let id = from; id <= to; id += 1) list.push(emergencyCase(id, `Patient${id}`));
  return list;
}

// The list's 20 s refresh runs on a clock the tests turn by hand; every other timer is real.
const pollers = new Map<number, { callback: () => void; delay: number }>();
let nextPoller = 1;
timeoutManager.setTimeoutProvider({
  setTimeout: (callback, delay) => setTimeout(callback, delay) as unknown as number,
  clearTimeout: (id) => clearTimeout(id as number | undefined),
  setInterval: (callback, delay) => {
    const id = nextPoller++;
    pollers.set(id, { callback, delay });
    return id;
  },
  clearInterval: (id) => {
    if (id !== undefined) pollers.delete(Number(id));
  },
});

/** The refresh periods running now, in milliseconds. */
export function pollPeriods(): number[] {
  return [...pollers.values()].map((poller) => poller.delay);
}

/** One period of the list's refresh has passed. */
export function poll() {
  act(() => {
    for (const poller of pollers.values()) poller.callback();
  });
}

function signInEmergencyRoom() {
  useSessionStore.setState({
    accessToken: "access-1",
    refreshToken: "refresh-1",
    authType: "emergency_room",
    emergencyRoom: { id: "er-1", userName: "er-central" },
  });
}

function renderAt(routes: ReactNode, prepare: (service: FakeService) => void, wrap = (tree: ReactNode) => tree) {
  signInEmergencyRoom();
  return renderList(
    wrap(
      <MemoryRouter initialEntries={["/er/patients"]}>
        <AuthNavigator />
        <Routes>
          {routes}
          <Route path="/er/login" element={<h1>Emergency Room Login</h1>} />
        </Routes>
      </MemoryRouter>,
    ),
    CASES,
    prepare,
  );
}

/**
 * The case list of a signed-in emergency room on a fresh cache against a scripted service, inside a
 * router that also has the sign-in page. The hospitals answer at once with two hospitals.
 */
export function showCases(...answers: Answer[]) {
  return renderAt(<Route path="/er/patients" element={<PatientCasesPage />} />, (service) => {
    service.answer("GET", HOSPITALS, done(HOSPITAL_LIST));
    service.answer("GET", CASES, ...answers);
  });
}

/** The case list inside the workspace's shortcut keys, as its frame holds it. */
export function showCasesWithShortcuts(...answers: Answer[]) {
  return renderAt(
    <Route path="/er/patients" element={<PatientCasesPage />} />,
    (service) => {
      service.answer("GET", HOSPITALS, done(HOSPITAL_LIST));
      service.answer("GET", CASES, ...answers);
    },
    (tree) => <ShortcutsProvider>{tree}</ShortcutsProvider>,
  );
}

function SignOutButton() {
  const { logout } = useAuth();
  return (
    <button type="button" onClick={() => void logout()}>
      Logout
    </button>
  );
}

/** A tree under the application's own session store and authentication, with quiet notices. */
export function withAuthentication(tree: ReactNode) {
  const authService = new AuthService({
    session: useSessionStore,
    clients: () => ({ organization: organizationClient, emergency_room: emergencyRoomClient }),
    baseUrl: BASE,
    showErrorToast: vi.fn(),
    showErrorText: vi.fn(),
    translate: (key) => key,
  });
  return (
    <AuthProvider authService={authService} session={useSessionStore} stopAccountWork={stopWatchingArrivals}>
      {tree}
    </AuthProvider>
  );
}

/** The case list under the application's own authentication, with a sign-out button above it. */
export function showCasesSignedIn(...answers: Answer[]) {
  return renderAt(
    <>
      <Route path="/" element={<h1>Choose an account</h1>} />
      <Route
        path="/er/patients"
        element={
          <>
            <SignOutButton />
            <PatientCasesPage />
          </>
        }
      />
    </>,
    (service) => {
      service.answer("GET", HOSPITALS, done(HOSPITAL_LIST));
      service.answer("GET", CASES, ...answers);
      service.answer("POST", "/api/emergency-room/logout", done({}));
    },
    withAuthentication,
  );
}

/**
 * What each case list test starts and ends with: the list's own, and no refresh period or session
 * left running. Call it once at the top of the file.
 */
export function resetAroundEachTest(...noticeMocks: ((...args: never[]) => unknown)[]) {
  resetAroundEachListTest(...noticeMocks);
  afterEach(() => {
    pollers.clear();
    useSessionStore.getState().clearAuth();
  });
}
