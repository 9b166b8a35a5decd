import { useQueryClient } from "@tanstack/react-query";
import { useRowDeletion } from "../kit/controls";
import { useTranslation } from "../kit/localization";
import { showSuccessToast } from "../kit/notifications";
import { OrganizationApi, organizationKeys } from "./OrganizationApi";

/** Deletes accounts one request per row, then says so and reloads the lists. */
export function useEmergencyRoomDeletion() {
  const { t } = useTranslation();
  const queryClient = useQueryClient();
  const { remove, isDeleting } = useRowDeletion(OrganizationApi.deleteEmergencyRoom, async () => {
    showSuccessToast(t("organization.emergencyRooms.messages.deleteSuccess"));
    await queryClient.invalidateQueries({ queryKey: organizationKeys.emergencyRoomsAll() });
  });
  return { deleteRoom: remove, isDeleting };
}
