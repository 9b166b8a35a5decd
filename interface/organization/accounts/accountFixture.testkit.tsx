import { screen, within } from "@testing-library/react";
import type { ReactNode } from "react";
import { envelope, type Answer } from "../../core/api/fakeService.testkit";
import { renderWithService } from "../../core/api/renderWithService.testkit";
import { organizationKeys } from "../api";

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
/** A dashboard entry that the same saves must mark stale, so that the figures follow the accounts. */
export const REPORT_KEY = organizationKeys.hospitalErReports("5", "en");

export function renderAccountDialog(
  dialog: ReactNode,
  { hospitals = { status: 200, body: envelope(HOSPITALS) } as Answer } = {},
) {
  return renderWithService(dialog, {
    queries: { retry: false },
    notifications: true,
    prepare(service, queryClient) {
      service.answer("GET", `${AREA}/hospitals/names`, hospitals);
      service.answer("GET", `${AREA}/emergency-room-types`, { status: 200, body: envelope(TYPES) });
      queryClient.setQueryData(LIST_KEY, { rooms: [] });
      queryClient.setQueryData(REPORT_KEY, envelope({ erReports: [] }));
    },
  });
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

export function reportsMarkedStale(view: AccountDialogView) {
  return view.queryClient.getQueryState(REPORT_KEY)?.isInvalidated === true;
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
