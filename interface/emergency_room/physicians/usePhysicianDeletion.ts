import { useQueryClient } from "@tanstack/react-query";
import { useCallback, useRef, useState } from "react";
import { useTranslation } from "../../kit/localization";
import { showSuccessToast } from "../../kit/notifications";
import { EmergencyRoomApi, invalidateAfter } from "../EmergencyRoomApi";

/**
 * Deletes physicians one request per row: a row whose delete is running refuses a second one until
 * the answer is in and the list has reloaded.
 */
export function usePhysicianDeletion() {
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

  async function deletePhysician(id: number): Promise<void> {
    if (running.current.has(id)) return;
    mark(id, true);
    try {
      await EmergencyRoomApi.erDeleteSpecialist(id);
    } catch {
      // The area call wrapper has already told the user; the row stays as it was.
      mark(id, false);
      return;
    }
    showSuccessToast(t("er.physicians.delete.messages.success"));
    await invalidateAfter(queryClient, "physicianDeleted");
    mark(id, false);
  }

  const isDeleting = useCallback((id: number) => deleting.has(id), [deleting]);
  return { deletePhysician, isDeleting };
}
