import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { expect } from "vitest";
import { envelope, fakeService, type Answer } from "../../core/api/fakeService.testkit";
import type { Physician } from "../records";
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

export function page(data: unknown[], totalPages: number, totalCount: number): Answer {
  return {
    status: 200,
    body: {
      ...envelope(data),
      meta: { timestamp: "t", requestId: "r", pagination: { total_pages: totalPages, total_count: totalCount } },
    },
  };
}

export const refused = (message: string): Answer => ({
  status: 200,
  body: { success: false, data: null, error: { message, code: "BUSY", statusCode: 503 }, meta: {} },
});

export const done = (data: unknown = { id: 1 }): Answer => ({ status: 200, body: envelope(data) });

// Radix's select measures and captures the pointer; jsdom has neither.
function fillPointerGaps() {
  const element = Element.prototype as unknown as Record<string, unknown>;
  element.hasPointerCapture ??= () => false;
  element.releasePointerCapture ??= () => undefined;
  element.scrollIntoView ??= () => undefined;
}

/**
 * The physicians list on a fresh cache against a scripted service; the hospitals answer as given
 * (at once, with two hospitals, by default). Retries as the application has them (one), without the second's wait.
 */
export function showPhysicians({ hospitals = [done(HOSPITAL_LIST)] }: { hospitals?: Answer[] } = {}) {
  fillPointerGaps();
  const service = fakeService();
  service.answer("GET", HOSPITALS, ...hospitals);
  const queryClient = new QueryClient({
    defaultOptions: { queries: { retry: 1, retryDelay: 0, staleTime: 300_000, refetchOnWindowFocus: false } },
  });
  const user = userEvent.setup({ delay: null });
  render(
    <QueryClientProvider client={queryClient}>
      <PhysiciansList />
    </QueryClientProvider>,
  );
  return { service, queryClient, user };
}

export type PhysiciansView = ReturnType<typeof showPhysicians>;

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
