import { useQueryClient } from "@tanstack/react-query";
import { useCallback, useRef, useState } from "react";
import { useTranslation } from "../kit/localization";
import { showSuccessToast } from "../kit/notifications";
import { OrganizationApi, organizationKeys } from "./OrganizationApi";

/**
 * Deletes accounts one request per row: a row whose delete is running refuses a second one until
 * the answer is in and the list has reloaded.
 */
export function useEmergencyRoomDeletion() {
  const { t } = useTranslation();
  const queryClient = useQueryClient();
  // The ref answers at once, before React has drawn the disabled buttons; the state draws them.
  const running = useRef(new Set<number>());
  const [deleting, setDeleting] = useState<ReadonlySet<number>>(() => new Set());

  const mark = (id: number, busy: boolean) => {
    if (busy) running.current.add(id);
    else running.current.delete(id);
    setDeleting(new Set(running.current));
  };

  async function deleteRoom(id: number): Promise<void> {
    if (running.current.has(id)) return;
    mark(id, true);
    try {
      await OrganizationApi.deleteEmergencyRoom(id);
    } catch {
      // The area call wrapper has already told the user; the row stays as it was.
      mark(id, false);
      return;
    }
    showSuccessToast(t("organization.emergencyRooms.messages.deleteSuccess"));
    await queryClient.invalidateQueries({ queryKey: organizationKeys.emergencyRoomsAll() });
    mark(id, false);
  }

  const isDeleting = useCallback((id: number) => deleting.has(id), [deleting]);
  return { deleteRoom, isDeleting };
}
