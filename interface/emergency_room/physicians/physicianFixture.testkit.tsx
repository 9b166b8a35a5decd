import { act } from "@testing-library/react";
import type { Answer } from "../../core/api/fakeService.testkit";
import { done, HOSPITAL_LIST, renderList, type ListView } from "../../core/lists/listFixture.testkit";
import { emergencyRoomKeys } from "../api";
import type { Physician } from "../api";
import { PhysiciansList } from "./PhysiciansList";

export const PHYSICIANS = "/api/emergency-room/physicians";
export const HOSPITALS = "/api/emergency-room/hospitals";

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

/**
 * The physicians list on a fresh cache against a scripted service; the hospitals answer as given
 * (at once, with two hospitals, by default).
 */
export function showPhysicians({ hospitals = [done(HOSPITAL_LIST)] }: { hospitals?: Answer[] } = {}) {
  return renderList(<PhysiciansList />, PHYSICIANS, (fake) => fake.answer("GET", HOSPITALS, ...hospitals));
}

/** Something changed the physicians: the list on screen loads its page again. */
export async function refreshPhysicians(view: ListView) {
  await act(() => view.queryClient.invalidateQueries({ queryKey: emergencyRoomKeys.physiciansAll() }));
}

// Entries a save may mark stale or empty; the list on screen reloads instead, so it is counted by its requests.
const OTHER_ENTRIES = {
  "another page of physicians": emergencyRoomKeys.physicians(4, 10, ""),
  "the case dialog's physicians": emergencyRoomKeys.specialistsNames(),
  "the physician report": emergencyRoomKeys.physicianReport(),
  "the general report": emergencyRoomKeys.generalReport(),
};

export function fillOtherEntries(view: ListView) {
  for (const key of Object.values(OTHER_ENTRIES)) view.queryClient.setQueryData(key, { rows: [] });
}

// The case dialog's physicians are emptied, not marked stale: a stale entry is shown while it reloads.
export function staleEntries(view: ListView) {
  return Object.entries(OTHER_ENTRIES).flatMap(([name, key]) => {
    const state = view.queryClient.getQueryState(key);
    if (state?.data === undefined) return [`${name}, emptied`];
    return state.isInvalidated ? [name] : [];
  });
}
