import { useServiceWrite } from "../../core";
import { EmergencyRoomApi } from "./calls";
import { invalidateAfter } from "./invalidation";
import type { CaseUpdate, PhysicianInput } from "./records";

export interface CaseChange {
  id: number;
  update: CaseUpdate;
}

export interface PhysicianChange {
  id: number;
  input: PhysicianInput;
}

export function useUpdateCase() {
  return useServiceWrite({
    send: ({ id, update }: CaseChange) => EmergencyRoomApi.updateEmergencyCase(id, update),
    reload: (queryClient) => invalidateAfter(queryClient, "caseUpdated"),
  });
}

/** `onDeleted` runs once the service confirms; the deletion counts as done once the list is in again. */
export function useDeleteCase(onDeleted?: () => void) {
  return useServiceWrite({
    send: (id: number) => EmergencyRoomApi.deleteEmergencyCase(id),
    reload: (queryClient) => invalidateAfter(queryClient, "caseDeleted"),
    untilReloaded: true,
    onConfirmed: onDeleted,
  });
}

export function useCreatePhysician() {
  return useServiceWrite({
    send: (input: PhysicianInput) => EmergencyRoomApi.createSpecialist(input),
    reload: (queryClient) => invalidateAfter(queryClient, "physicianCreated"),
  });
}

export function useUpdatePhysician() {
  return useServiceWrite({
    send: ({ id, input }: PhysicianChange) => EmergencyRoomApi.updatePhysician(id, input),
    reload: (queryClient) => invalidateAfter(queryClient, "physicianUpdated"),
  });
}

/** `onDeleted` runs once the service confirms; the deletion counts as done once the list is in again. */
export function useDeletePhysician(onDeleted?: () => void) {
  return useServiceWrite({
    send: (id: number) => EmergencyRoomApi.erDeleteSpecialist(id),
    reload: (queryClient) => invalidateAfter(queryClient, "physicianDeleted"),
    untilReloaded: true,
    onConfirmed: onDeleted,
  });
}
