import { useRowDeletion } from "../../kit/controls";
import { useTranslation } from "../../kit/localization";
import { showSuccessToast } from "../../kit/notifications";
import { useDeletePhysician } from "../api";

/** Deletes physicians one request per row, then says so and marks what they figured in stale. */
export function usePhysicianDeletion() {
  const { t } = useTranslation();
  const deletion = useDeletePhysician(() => showSuccessToast(t("er.physicians.delete.messages.success")));
  const { remove, isDeleting } = useRowDeletion(deletion.mutateAsync);
  return { deletePhysician: remove, isDeleting };
}
