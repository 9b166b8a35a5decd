import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { ReactNode } from "react";
import { envelope, fakeService, type Answer } from "../../core/api/fakeService.testkit";
import { NotificationHost } from "../../kit/notifications";
import { organizationKeys } from "../OrganizationApi";

export const AREA = "/api/organization";
export const HOSPITALS = [
  { id: 5, name: "North Hospital", translations: [] },
  { id: 6, name: "South Hospital", translations: [] },
];
export const TYPES = [
  { id: 1, standardEmergencyRoomTypeId: 2, name: "General" },
  { id: 2, standardEmergencyRoomTypeId: 3, name: "Paediatric" },
];
/** A list entry the dialogs must mark stale after a save. */
export const LIST_KEY = organizationKeys.emergencyRooms(0, 10, "");

// Radix's select measures and captures the pointer; jsdom has neither.
function fillPointerGaps() {
  const element = Element.prototype as unknown as Record<string, unknown>;
  element.hasPointerCapture ??= () => false;
  element.releasePointerCapture ??= () => undefined;
  element.scrollIntoView ??= () => undefined;
}

export function renderAccountDialog(
  dialog: ReactNode,
  { hospitals = { status: 200, body: envelope(HOSPITALS) } as Answer } = {},
) {
  fillPointerGaps();
  const service = fakeService();
  service.answer("GET", `${AREA}/hospitals/names`, hospitals);
  service.answer("GET", `${AREA}/emergency-room-types`, { status: 200, body: envelope(TYPES) });
  const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  queryClient.setQueryData(LIST_KEY, { rooms: [] });
  // No pause between keystrokes: the forms' tests type a good deal on a shared machine.
  const user = userEvent.setup({ delay: null });
  const view = render(
    <QueryClientProvider client={queryClient}>
      {dialog}
      <NotificationHost />
    </QueryClientProvider>,
  );
  return { ...view, service, queryClient, user };
}

export type AccountDialogView = ReturnType<typeof renderAccountDialog>;

export async function choose(user: AccountDialogView["user"], label: string, option: string) {
  await user.click(screen.getByRole("combobox", { name: label }));
  await user.click(await screen.findByRole("option", { name: option }));
}

export function field(name: string) {
  return within(screen.getByRole("dialog")).getByLabelText(name) as HTMLInputElement;
}

export function bodyOf(view: AccountDialogView, method: string, path: string): unknown {
  const request = view.service.seen.find((seen) => seen.method === method && seen.path === `${AREA}/${path}`);
  return request ? JSON.parse(request.body) : undefined;
}

export function listMarkedStale(view: AccountDialogView) {
  return view.queryClient.getQueryState(LIST_KEY)?.isInvalidated === true;
}

/** The map's pin, once the lazy map code has arrived; its left/top are map pixels from the first centre. */
export async function findPin() {
  await screen.findByRole("link", { name: "OpenStreetMap" });
  const pin = document.querySelector<HTMLElement>(".custom-marker-icon");
  if (!pin) throw new Error("no pin drawn");
  return pin;
}

/** A whole click on the map as a pointer makes it; jsdom leaves MouseEvent.which unset. */
export function clickMap(clientX: number, clientY: number) {
  const map = document.querySelector<HTMLElement>(".leaflet-container");
  if (!map) throw new Error("no map drawn");
  const down = new MouseEvent("mousedown", { bubbles: true, clientX, clientY });
  Object.defineProperty(down, "which", { value: 1 });
  map.dispatchEvent(down);
  map.dispatchEvent(new MouseEvent("mouseup", { bubbles: true, clientX, clientY }));
  map.dispatchEvent(new MouseEvent("click", { bubbles: true, clientX, clientY }));
}
