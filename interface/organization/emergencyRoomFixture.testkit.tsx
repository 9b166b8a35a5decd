import { act } from "@testing-library/react";
import type { Answer } from "../core/api/fakeService.testkit";
import { renderList, type ListView } from "../core/lists/listFixture.testkit";
import { EmergencyRoomsList } from "./EmergencyRoomsScreen";
import { organizationKeys } from "./api";

export const ROOMS = "/api/organization/emergency-rooms";

interface RoomFixture {
  id: number;
  userName: string;
  type?: { en?: string; ar?: string };
  hospital?: { en?: string; ar?: string } | null;
  latitude?: number | string;
}

function translations(names: { en?: string; ar?: string }) {
  return Object.entries(names).map(([language, name]) => ({ language, name }));
}

/** An emergency-room account as the list answers it; a hospital left out is left out of the record. */
export function room({ id, userName, type = { en: "General", ar: "عامة" }, hospital, latitude = 24.7 }: RoomFixture) {
  return {
    id,
    userName,
    standardTypeId: 1,
    standardType: { translations: translations(type) },
    hospitalId: 3,
    ...(hospital === undefined ? {} : { hospital: hospital && { translations: translations(hospital) } }),
    latitude,
    longitude: "46.6753",
  };
}

export function rooms(from: number, to: number) {
  const list = [];
  for (let id = from; id <= to; id += 1) list.push(room({ id, userName: `er-${id}`, hospital: { en: "North" } }));
  return list;
}

/** The organization's accounts list on a fresh cache, its pages answered in turn as given. */
export function showEmergencyRooms(...answers: Answer[]) {
  return renderList(<EmergencyRoomsList />, ROOMS, (service) => service.answer("GET", ROOMS, ...answers));
}

/** Something changed the accounts: the list on screen loads its page again. */
export async function refreshEmergencyRooms(view: ListView) {
  await act(() => view.queryClient.invalidateQueries({ queryKey: organizationKeys.emergencyRoomsAll() }));
}
