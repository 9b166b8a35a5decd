// @vitest-environment jsdom
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter, Route, Routes } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { envelope } from "../../core/api/fakeService.testkit";
import { useSessionStore } from "../../core/session";
import { fillPointerGaps } from "../../kit/controls/pointerShims.testkit";
import { changeLanguage } from "../../kit/localization";
import { HOSPITAL_LIST } from "../../core/lists/listFixture.testkit";
import { emergencyCase, withAuthentication } from "../patients/caseFixture.testkit";
import { PatientCasesPage } from "../patients";
import type { EmergencyCase } from "../api";
import { MUTED_KEY, setMuted } from "./arrivalsStore";
import { forgetChimeContext } from "./chime";
import { OPEN_EVENT } from "./deskNotification";
import { EmergencyRoomWorkspace } from "./EmergencyRoomWorkspace";
import { SEEN_IDS_KEY_PREFIX } from "./seenIds";
import { stopWatchingArrivals } from "./runningWatch";

const WATCH_QUERY = "status=AWAITING_RESPONSE";

/** The service: the cases awaiting response are whatever the test puts here. */
let awaiting: EmergencyCase[] = [];
let watchRequests = 0;
let chimes = 0;
let host: { invoke: ReturnType<typeof vi.fn> };

function serve() {
  const json = (body: unknown) => new Response(JSON.stringify(body), { status: 200 });
  vi.stubGlobal(
    "fetch",
    vi.fn(async (input: RequestInfo | URL, init?: RequestInit) => {
      const url = new URL((input instanceof Request ? input : new Request(input, init)).url);
      if (url.pathname.endsWith("/hospitals")) return json(envelope(HOSPITAL_LIST));
      if (url.pathname.endsWith("/emergency-cases")) {
        if (url.search.includes(WATCH_QUERY)) watchRequests += 1;
        const pagination = { total_pages: 1, total_count: awaiting.length };
        return json({ ...envelope(awaiting), meta: { timestamp: "t", requestId: "r", pagination } });
      }
      throw new Error(`unexpected request ${url.pathname}`);
    }),
  );
}

// Sound counts as played when a note starts on a running context.
class CountingAudioContext {
  state = "running";
  currentTime = 0;
  destination = {};
  resume = () => Promise.resolve();
  createGain = () => ({
    gain: { setValueAtTime: () => undefined, exponentialRampToValueAtTime: () => undefined },
    connect: (node: unknown) => node,
  });
  createOscillator = () => ({
    frequency: {},
    connect: (node: unknown) => node,
    start: () => (chimes += 1),
    stop: () => undefined,
  });
}

function showWorkspaceAt(path: string) {
  fillPointerGaps();
  const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false, staleTime: 300_000 } } });
  const user = userEvent.setup({ advanceTimers: vi.advanceTimersByTime });
  render(
    <QueryClientProvider client={queryClient}>
      {withAuthentication(
        <MemoryRouter initialEntries={[path]}>
          <Routes>
            <Route
              path="/er/reports"
              element={
                <EmergencyRoomWorkspace>
                  <h1>Reports screen</h1>
                </EmergencyRoomWorkspace>
              }
            />
            <Route
              path="/er/patients"
              element={
                <EmergencyRoomWorkspace>
                  <PatientCasesPage />
                </EmergencyRoomWorkspace>
              }
            />
          </Routes>
        </MemoryRouter>,
      )}
    </QueryClientProvider>,
  );
  return user;
}

/** One watch period passes; the watch's request has been answered once this returns. */
async function nextWatch() {
  const before = watchRequests;
  await act(() => vi.advanceTimersByTimeAsync(20_000));
  await waitFor(() => expect(watchRequests).toBe(before + 1));
}

const patientsEntry = () => screen.getByRole("link", { name: /^(Patients|المرضى)/ });
const rowOf = (name: string) => screen.getByRole("cell", { name: new RegExp(name) }).closest("tr")!;

/** The Patients entry's name, its count said in words after it. */
const withCount = (entry: string, words: string) => new RegExp(`^${entry}\\s*\\(${words}\\)$`);

beforeEach(async () => {
  await changeLanguage("en");
  vi.useFakeTimers({ shouldAdvanceTime: true });
  awaiting = [emergencyCase(1, "Amal", { status: "AWAITING_RESPONSE" })];
  watchRequests = 0;
  chimes = 0;
  serve();
  vi.stubGlobal("AudioContext", CountingAudioContext);
  host = { invoke: vi.fn(() => Promise.resolve(null)) };
  Object.defineProperty(window, "__TEKRIN__", { value: host, configurable: true });
  useSessionStore.setState({
    accessToken: "access-1",
    refreshToken: "refresh-1",
    authType: "emergency_room",
    emergencyRoom: { id: "er-1", userName: "er-central" },
  });
});

afterEach(async () => {
  stopWatchingArrivals();
  setMuted(false);
  forgetChimeContext();
  useSessionStore.getState().clearAuth();
  delete (window as { __TEKRIN__?: unknown }).__TEKRIN__;
  vi.unstubAllGlobals();
  vi.useRealTimers();
  await changeLanguage("en");
});

describe("the arrivals watch behind the emergency room's screens", () => {
  it("records the cases there at first, then alerts once per watch that finds new ones, on any screen", async () => {
    showWorkspaceAt("/er/reports");
    await waitFor(() => expect(watchRequests).toBe(1));
    expect(JSON.parse(localStorage.getItem(`${SEEN_IDS_KEY_PREFIX}er-1`)!)).toEqual([1]);

    awaiting = [emergencyCase(3, "Badr"), emergencyCase(2, "Hind"), ...awaiting];
    await nextWatch();
    await waitFor(() =>
      expect(patientsEntry()).toHaveAccessibleName(withCount("Patients", "2 new cases awaiting response")),
    );
    expect(host.invoke.mock.calls).toEqual([
      ["notify", { title: "2 new cases awaiting response", body: "Open the patient cases to respond" }],
    ]);
    expect(chimes).toBe(2);

    // The same cases at the next watch: nothing more to tell.
    await nextWatch();
    expect(host.invoke).toHaveBeenCalledTimes(1);
    expect(chimes).toBe(2);

    awaiting = [emergencyCase(4, "Rami"), ...awaiting];
    await nextWatch();
    await waitFor(() =>
      expect(patientsEntry()).toHaveAccessibleName(withCount("Patients", "3 new cases awaiting response")),
    );
    expect(host.invoke.mock.calls[1]).toEqual([
      "notify",
      { title: "New case awaiting response", body: expect.any(String) },
    ]);
  });

  it("clears the count when the cases screen opens and points out the new rows for ten seconds", async () => {
    const user = showWorkspaceAt("/er/reports");
    await waitFor(() => expect(watchRequests).toBe(1));
    awaiting = [emergencyCase(2, "Hind"), ...awaiting];
    await nextWatch();
    await waitFor(() =>
      expect(patientsEntry()).toHaveAccessibleName(withCount("Patients", "New case awaiting response")),
    );

    await user.click(patientsEntry());
    await screen.findByRole("cell", { name: /Hind Haddad/ });
    expect(patientsEntry()).toHaveAccessibleName("Patients");
    expect(rowOf("Hind Haddad")).toHaveClass("new-arrival");
    expect(within(rowOf("Hind Haddad")).getByText("New")).toBeVisible();
    expect(rowOf("Amal Haddad")).not.toHaveClass("new-arrival");

    await act(() => vi.advanceTimersByTimeAsync(9_000));
    expect(rowOf("Hind Haddad")).toHaveClass("new-arrival");
    await act(() => vi.advanceTimersByTimeAsync(1_000));
    await waitFor(() => expect(rowOf("Hind Haddad")).not.toHaveClass("new-arrival"));
    expect(within(rowOf("Hind Haddad")).queryByText("New")).toBeNull();
  });

  it("muted from the bell, remembered on the device: no notification and no chime, but the count", async () => {
    const user = showWorkspaceAt("/er/reports");
    await waitFor(() => expect(watchRequests).toBe(1));
    const bell = screen.getByRole("button", { name: "Mute alerts" });
    expect(bell).toHaveAttribute("aria-pressed", "false");

    await user.click(bell);
    expect(bell).toHaveAttribute("aria-pressed", "true");
    expect(localStorage.getItem(MUTED_KEY)).toBe("true");
    expect(screen.getByRole("status")).toHaveTextContent(
      "Alerts muted: no sound or desktop notification for new cases",
    );

    awaiting = [emergencyCase(2, "Hind"), ...awaiting];
    await nextWatch();
    await waitFor(() =>
      expect(patientsEntry()).toHaveAccessibleName(withCount("Patients", "New case awaiting response")),
    );
    expect(host.invoke).not.toHaveBeenCalled();
    expect(chimes).toBe(0);

    await act(() => changeLanguage("ar"));
    expect(screen.getByRole("button", { name: "كتم التنبيهات" })).toHaveAttribute("aria-pressed", "true");
    expect(patientsEntry()).toHaveAccessibleName(withCount("المرضى", "حالة جديدة بانتظار الرد"));
    expect(screen.getByRole("status")).toHaveTextContent("تم كتم التنبيهات");

    await user.click(screen.getByRole("button", { name: "كتم التنبيهات" }));
    expect(localStorage.getItem(MUTED_KEY)).toBeNull();
    expect(screen.getByRole("status")).toHaveTextContent("التنبيهات مفعلة");
  });

  it("opens the screen a notification's click asks for, and no path outside the workspace", async () => {
    showWorkspaceAt("/er/reports");
    await screen.findByRole("heading", { name: "Reports screen" });
    const open = (path: unknown) =>
      act(() => void window.dispatchEvent(new CustomEvent(OPEN_EVENT, { detail: { path } })));

    for (const ignored of ["https://example.org/er/patients", "//example.org", "/home", "/er/unknown", 42]) {
      open(ignored);
      expect(screen.getByRole("heading", { name: "Reports screen" })).toBeInTheDocument();
    }
    open("/er/patients");
    await screen.findByRole("heading", { name: "Patient Cases" });
  });

  it("stops with the session", async () => {
    showWorkspaceAt("/er/reports");
    await waitFor(() => expect(watchRequests).toBe(1));
    act(() => useSessionStore.getState().clearAuth());
    await act(() => vi.advanceTimersByTimeAsync(120_000));
    expect(watchRequests).toBe(1);
  });
});
