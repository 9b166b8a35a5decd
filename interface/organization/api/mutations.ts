import { useServiceWrite } from "../../core";
import { OrganizationApi } from "./calls";
import { invalidateAfterAccountChange } from "./invalidation";
import type { EmergencyRoomChanges, NewEmergencyRoom } from "./records";

export interface AccountDetailsChange {
  id: number;
  changes: EmergencyRoomChanges;
}

export interface AccountPasswordChange {
  id: number;
  password: string;
}

export function useCreateEmergencyRoom() {
  return useServiceWrite({
    send: (account: NewEmergencyRoom) => OrganizationApi.createEmergencyRoom(account),
    reload: invalidateAfterAccountChange,
  });
}

export function useUpdateEmergencyRoom() {
  return useServiceWrite({
    send: ({ id, changes }: AccountDetailsChange) => OrganizationApi.updateEmergencyRoom(id, changes),
    reload: invalidateAfterAccountChange,
  });
}

// Nothing to reload: no screen shows a password.
export function useUpdateEmergencyRoomPassword() {
  return useServiceWrite({
    send: ({ id, password }: AccountPasswordChange) => OrganizationApi.updateEmergencyRoomPassword(id, password),
  });
}

/** `onDeleted` runs once the service confirms; the deletion counts as done once the list is in again. */
export function useDeleteEmergencyRoom(onDeleted?: () => void) {
  return useServiceWrite({
    send: (id: number) => OrganizationApi.deleteEmergencyRoom(id),
    reload: invalidateAfterAccountChange,
    untilReloaded: true,
    onConfirmed: onDeleted,
  });
}
