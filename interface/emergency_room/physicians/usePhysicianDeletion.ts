import { useQueryClient } from "@tanstack/react-query";
import { useRowDeletion } from "../../kit/controls";
import { useTranslation } from "../../kit/localization";
import { showSuccessToast } from "../../kit/notifications";
import { EmergencyRoomApi, invalidateAfter } from "../api";

/** Deletes physicians one request per row, then says so and marks what they figured in stale. */
export function usePhysicianDeletion() {
  const { t } = useTranslation();
  const queryClient = useQueryClient();
  const { remove, isDeleting } = useRowDeletion(EmergencyRoomApi.erDeleteSpecialist, async () => {
    showSuccessToast(t("er.physicians.delete.messages.success"));
    await invalidateAfter(queryClient, "physicianDeleted");
  });
  return { deletePhysician: remove, isDeleting };
}
