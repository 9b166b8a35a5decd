import { useRowDeletion } from "../kit/controls";
import { useTranslation } from "../kit/localization";
import { showSuccessToast } from "../kit/notifications";
import { useDeleteEmergencyRoom } from "./api";

/** Deletes accounts one request per row, then says so and reloads the lists and the report figures. */
export function useEmergencyRoomDeletion() {
  const { t } = useTranslation();
  const deletion = useDeleteEmergencyRoom(() =>
    showSuccessToast(t("organization.emergencyRooms.messages.deleteSuccess")),
  );
  const { remove, isDeleting } = useRowDeletion(deletion.mutateAsync);
  return { deleteRoom: remove, isDeleting };
}
