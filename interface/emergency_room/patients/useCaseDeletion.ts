import { useRowDeletion } from "../../kit/controls";
import { useTranslation } from "../../kit/localization";
import { showSuccessToast } from "../../kit/notifications";
import { useDeleteCase } from "../api";

/** Deletes cases one request per row, then says so and marks the list and the figures stale. */
export function useCaseDeletion() {
  const { t } = useTranslation();
  const deletion = useDeleteCase(() => showSuccessToast(t("er.patients.messages.deleteSuccess")));
  const { remove, isDeleting } = useRowDeletion(deletion.mutateAsync);
  return { deleteCase: remove, isDeleting };
}
