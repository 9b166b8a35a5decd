import type { QueryClient } from "@tanstack/react-query";
import { act, screen, waitFor, within } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, beforeEach, expect, vi } from "vitest";
import { changeLanguage } from "../../kit/localization";
import { envelope, type Answer } from "../api/fakeService.testkit";
import { renderWithService, type FakeService } from "../api/renderWithService.testkit";

export type Reply = Exclude<Answer, string>;

export const done = (data: unknown = { id: 1 }): Reply => ({ status: 200, body: envelope(data) });

/** The answer, held back until `release` is called, as a slow service holds it. */
export function heldBack(answer: Reply) {
  let release: () => void = () => undefined;
  const after = new Promise((resolve) => (release = () => resolve(undefined)));
  return { answer: { ...answer, after }, release: () => release() };
}

/** An area's hospitals: one named in both languages, one in English only. */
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

// The application's query settings, without the wait before the one retry.
const APPLICATION_QUERIES = { retry: 1, retryDelay: 0, staleTime: 300_000, refetchOnWindowFocus: false };

let lastCache: QueryClient | undefined;

/**
 * A list screen on a fresh cache against a scripted service; `listPath` is the route its pages
 * come from. `prepare` scripts the service before the first draw asks for anything.
 */
export function renderList(ui: ReactNode, listPath: string, prepare?: (service: FakeService) => void) {
  const view = renderWithService(ui, { queries: APPLICATION_QUERIES, prepare });
  lastCache = view.queryClient;
  return { ...view, listPath };
}

export type ListView = ReturnType<typeof renderList>;

/**
 * What each list test starts and ends with: English, the file's notice mocks emptied, and the
 * last list's cache and scripted service gone. Call it once at the top of the file.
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

/** The query of each page request the list has sent, in order. */
export function listQueries(view: ListView) {
  return view.service.requestsTo(view.listPath).map((request) => new URL(request.url).search);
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

/** Waits until the rows show these texts in the given column, in this order. */
export async function namesShown(names: string[], column = 0) {
  await waitFor(() => expect(bodyRows().map((cells) => cells[column])).toEqual(names));
}

export function writes(view: ListView, method: string) {
  return view.service.seen
    .filter((request) => request.method === method)
    .map((request) => ({ path: request.path, body: request.body ? (JSON.parse(request.body) as unknown) : undefined }));
}
