import type { QueryClient, QueryKey } from "@tanstack/react-query";
import { emergencyRoomKeys } from "./keys";

export type EmergencyRoomChange =
  "physicianCreated" | "physicianUpdated" | "physicianDeleted" | "caseUpdated" | "caseDeleted";

// A deleted physician or case also changes the report figures.
export const STALE_AFTER: Record<EmergencyRoomChange, readonly QueryKey[]> = {
  physicianCreated: [emergencyRoomKeys.physiciansAll(), emergencyRoomKeys.physicianReport()],
  physicianUpdated: [emergencyRoomKeys.physiciansAll()],
  physicianDeleted: [emergencyRoomKeys.physiciansAll(), emergencyRoomKeys.physicianReport()],
  caseUpdated: [
    emergencyRoomKeys.emergencyCasesAll(),
    emergencyRoomKeys.generalReport(),
    emergencyRoomKeys.patientReport(),
  ],
  caseDeleted: [
    emergencyRoomKeys.emergencyCasesAll(),
    emergencyRoomKeys.generalReport(),
    emergencyRoomKeys.patientReport(),
  ],
};

// The case dialog's physician choices must never offer a physician that is gone or miss a new one.
// A stale entry is still shown while it reloads, so these are emptied instead, and the dialog
// says Loading... until the fresh names have come.
export const EMPTIED_AFTER: Record<EmergencyRoomChange, readonly QueryKey[]> = {
  physicianCreated: [emergencyRoomKeys.specialistsNames()],
  physicianUpdated: [emergencyRoomKeys.specialistsNames()],
  physicianDeleted: [emergencyRoomKeys.specialistsNames()],
  caseUpdated: [],
  caseDeleted: [],
};

/** Marks every entry a change made stale and empties those that must not be shown stale; the entries on screen reload at once. */
export async function invalidateAfter(queryClient: QueryClient, change: EmergencyRoomChange): Promise<void> {
  await Promise.all([
    ...STALE_AFTER[change].map((queryKey) => queryClient.invalidateQueries({ queryKey })),
    ...EMPTIED_AFTER[change].map((queryKey) => queryClient.resetQueries({ queryKey })),
  ]);
}
