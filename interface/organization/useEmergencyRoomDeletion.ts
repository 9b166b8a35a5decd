import { useQueryClient } from "@tanstack/react-query";
import { useRowDeletion } from "../kit/controls";
import { useTranslation } from "../kit/localization";
import { showSuccessToast } from "../kit/notifications";
import { invalidateAfterAccountChange, OrganizationApi } from "./api";

/** Deletes accounts one request per row, then says so and reloads the lists and the report figures. */
export function useEmergencyRoomDeletion() {
  const { t } = useTranslation();
  const queryClient = useQueryClient();
  const { remove, isDeleting } = useRowDeletion(OrganizationApi.deleteEmergencyRoom, async () => {
    showSuccessToast(t("organization.emergencyRooms.messages.deleteSuccess"));
    await invalidateAfterAccountChange(queryClient);
  });
  return { deleteRoom: remove, isDeleting };
}
