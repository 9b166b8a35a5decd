import type { QueryClient } from "@tanstack/react-query";
import { act, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, expect, vi } from "vitest";
import { envelope, type Answer } from "../../core/api/fakeService.testkit";
import { renderWithService } from "../../core/api/renderWithService.testkit";
import { changeLanguage } from "../../kit/localization";
import { emergencyRoomKeys, type Physician } from "../api";
import { PhysiciansList } from "./PhysiciansList";

export const PHYSICIANS = "/api/emergency-room/physicians";
export const HOSPITALS = "/api/emergency-room/hospitals";

export const HOSPITAL_LIST = [
  {
    id: 2,
    name: "Central Hospital",
    translations: [
      { language: "en", name: "Central Hospital" },
      { language: "ar", name: "المستشفى المركزي" },
    ],
  },
  { id: 3, name: "East Clinic", translations: [{ language: "en", name: "East Clinic" }] },
];

export function physician(id: number, drName: string, overrides: Partial<Physician> = {}): Physician {
  return {
    id,
    drName,
    specialtyName: "Cardiology",
    hospitalId: 2,
    hospital: { translations: HOSPITAL_LIST[0].translations },
    ...overrides,
  };
}

export function physicians(from: number, to: number): Physician[] {
  const list: Physician[] = [];
  for (let id = from; id <= to; id += 1) list.push(physician(id, `Dr. ${id}`));
  return list;
}

export const done = (data: unknown = { id: 1 }): Answer => ({ status: 200, body: envelope(data) });

/**
 * The physicians list on a fresh cache against a scripted service; the hospitals answer as given
 * (at once, with two hospitals, by default). Retries as the application has them (one), without the second's wait.
 */
export function showPhysicians({ hospitals = [done(HOSPITAL_LIST)] }: { hospitals?: Answer[] } = {}) {
  const { service, queryClient, user } = renderWithService(<PhysiciansList />, {
    queries: { retry: 1, retryDelay: 0, staleTime: 300_000, refetchOnWindowFocus: false },
    prepare: (fake) => fake.answer("GET", HOSPITALS, ...hospitals),
  });
  lastCache = queryClient;
  return { service, queryClient, user };
}

export type PhysiciansView = ReturnType<typeof showPhysicians>;

let lastCache: QueryClient | undefined;

/**
 * What each physicians test starts and ends with: English, the file's notice mocks emptied, and
 * the last list's cache and scripted service gone. Call it once at the top of the file.
 */
export function resetAroundEachTest(...noticeMocks: ((...args: never[]) => unknown)[]) {
  beforeEach(async () => {
    await act(() => changeLanguage("en"));
    for (const notice of noticeMocks) vi.mocked(notice).mockClear();
  });
  afterEach(() => {
    lastCache?.clear();
    lastCache = undefined;
    vi.unstubAllGlobals();
  });
}

export function listQueries(view: PhysiciansView) {
  return view.service.requestsTo(PHYSICIANS).map((request) => new URL(request.url).search);
}

export function bodyRows() {
  // An open dialog hides the page from the accessibility tree; the rows are still there to read.
  const [, body] = within(screen.getByRole("table", { hidden: true })).getAllByRole("rowgroup", { hidden: true });
  return within(body)
    .getAllByRole("row", { hidden: true })
    .map((row) =>
      within(row)
        .queryAllByRole("cell", { hidden: true })
        .map((cell) => cell.textContent),
    );
}

export async function namesShown(names: string[]) {
  await waitFor(() => expect(bodyRows().map((cells) => cells[0])).toEqual(names));
}

export function writes(view: PhysiciansView, method: string) {
  return view.service.seen
    .filter((request) => request.method === method)
    .map((request) => ({ path: request.path, body: request.body ? (JSON.parse(request.body) as unknown) : undefined }));
}

// Entries a save may mark stale or empty; the list on screen reloads instead, so it is counted by its requests.
const OTHER_ENTRIES = {
  "another page of physicians": emergencyRoomKeys.physicians(4, 10, ""),
  "the case dialog's physicians": emergencyRoomKeys.specialistsNames(),
  "the physician report": emergencyRoomKeys.physicianReport(),
  "the general report": emergencyRoomKeys.generalReport(),
};

export function fillOtherEntries(view: PhysiciansView) {
  for (const key of Object.values(OTHER_ENTRIES)) view.queryClient.setQueryData(key, { rows: [] });
}

// The case dialog's physicians are emptied, not marked stale: a stale entry is shown while it reloads.
export function staleEntries(view: PhysiciansView) {
  return Object.entries(OTHER_ENTRIES).flatMap(([name, key]) => {
    const state = view.queryClient.getQueryState(key);
    if (state?.data === undefined) return [`${name}, emptied`];
    return state.isInvalidated ? [name] : [];
  });
}
