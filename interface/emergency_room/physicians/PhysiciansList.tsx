import { useQuery } from "@tanstack/react-query";
import { useMemo, useState } from "react";
import { failedLoadOf, useFailedLoadNotice } from "../../core";
import { buildTableModel, ConfirmDialog, DataTable, SearchBox, SectionHeading } from "../../kit/controls";
import { useLanguage, useTranslation } from "../../kit/localization";
import { showErrorText } from "../../kit/notifications";
import { Pagination, pageWithinList } from "../../kit/pagination";
import { emergencyRoomQueries } from "../EmergencyRoomApi";
import type { Physician } from "../records";
import { CreatePhysicianDialog } from "./CreatePhysicianDialog";
import { EditPhysicianDialog } from "./EditPhysicianDialog";
import { physicianColumns } from "./physiciansTable";
import { usePhysicianDeletion } from "./usePhysicianDeletion";

const PAGE_SIZE = 10;

export function PhysiciansList() {
  const { t } = useTranslation();
  const language = useLanguage();
  const [currentPage, setCurrentPage] = useState(1);
  const [searchText, setSearchText] = useState("");
  // The row is captured when its button is pressed: the dialogs act on it even if the list moves.
  const [editing, setEditing] = useState<{ physician: Physician; open: boolean } | null>(null);
  const [confirming, setConfirming] = useState<{ physician: Physician; open: boolean } | null>(null);
  const { deletePhysician, isDeleting } = usePhysicianDeletion();

  const list = useQuery(emergencyRoomQueries.physicians(currentPage - 1, PAGE_SIZE, searchText));
  const physicians = useMemo(() => list.data?.rows ?? [], [list.data]);
  const pagination = list.data?.pagination;

  // The last row of the last page was deleted (here or at another desk): show the list's last page.
  // Set while drawing, so the empty page past the end is never shown.
  const pageInList = pageWithinList(currentPage, pagination?.total_pages);
  if (pageInList !== currentPage) setCurrentPage(pageInList);

  useFailedLoadNotice(list, showErrorText);

  const columns = useMemo(
    () =>
      physicianColumns(t, language, {
        onEdit: (physician) => setEditing({ physician, open: true }),
        onDelete: (physician) => setConfirming({ physician, open: true }),
        isDeleting: (physician) => isDeleting(physician.id),
      }),
    [t, language, isDeleting],
  );
  const table = useMemo(
    () => buildTableModel(physicians, columns, { rowId: (physician) => String(physician.id) }),
    [physicians, columns],
  );

  // A list that never loaded says why; one that loaded before keeps its rows and says they may be old.
  const { neverLoaded, notCurrent } = failedLoadOf(list);
  const failure = neverLoaded === undefined ? undefined : `${t("er.physicians.messages.loadError")}: ${neverLoaded}`;

  const search = (text: string) => {
    setSearchText(text);
    setCurrentPage(1);
  };

  const confirmDelete = () => {
    if (!confirming) return;
    setConfirming({ ...confirming, open: false });
    void deletePhysician(confirming.physician.id);
  };

  return (
    <div className="mx-auto flex w-full max-w-[64rem] flex-col gap-4">
      <div className="flex items-center">
        <SectionHeading>{t("er.physicians.title")}</SectionHeading>
      </div>
      <div className="flex items-center justify-between gap-4">
        <SearchBox placeholder={t("er.physicians.search.placeholder")} onSearch={search} className="max-w-[250px]" />
        <CreatePhysicianDialog />
      </div>
      {notCurrent && (
        <p role="status" className="text-sm font-medium text-warning-600">
          {t("er.physicians.messages.notCurrent")}
        </p>
      )}
      <DataTable table={table} columns={columns} isLoading={list.isLoading} failure={failure} />
      {pagination && (
        <Pagination
          currentPage={currentPage}
          totalPages={pagination.total_pages}
          totalItems={pagination.total_count}
          pageSize={PAGE_SIZE}
          onPageChange={setCurrentPage}
        />
      )}
      {editing && (
        <EditPhysicianDialog
          physician={editing.physician}
          open={editing.open}
          onOpenChange={(open) => setEditing({ ...editing, open })}
        />
      )}
      {confirming && (
        <ConfirmDialog
          open={confirming.open}
          onOpenChange={(open) => setConfirming({ ...confirming, open })}
          title={t("er.physicians.delete.title")}
          description={t("er.physicians.delete.description", { drName: confirming.physician.drName })}
          confirmLabel={t("er.physicians.delete.confirm")}
          onConfirm={confirmDelete}
        />
      )}
    </div>
  );
}
