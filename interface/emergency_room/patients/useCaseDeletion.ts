import { useQueryClient } from "@tanstack/react-query";
import { useRowDeletion } from "../../kit/controls";
import { useTranslation } from "../../kit/localization";
import { showSuccessToast } from "../../kit/notifications";
import { EmergencyRoomApi, invalidateAfter } from "../api";

/** Deletes cases one request per row, then says so and marks the list and the figures stale. */
export function useCaseDeletion() {
  const { t } = useTranslation();
  const queryClient = useQueryClient();
  const { remove, isDeleting } = useRowDeletion(EmergencyRoomApi.deleteEmergencyCase, async () => {
    showSuccessToast(t("er.patients.messages.deleteSuccess"));
    await invalidateAfter(queryClient, "caseDeleted");
  });
  return { deleteCase: remove, isDeleting };
}
