import { useQuery } from "@tanstack/react-query";
import { useMemo } from "react";
import { failedLoadOf, useFailedLoadNotice } from "../../core";
import { buildTableModel, ConfirmDialog, DataTable, SearchBox, SectionHeading, useRowDialog } from "../../kit/controls";
import { useLanguage, useTranslation } from "../../kit/localization";
import { showErrorText } from "../../kit/notifications";
import { Pagination, usePagedSearch } from "../../kit/pagination";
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
  const { currentPage, setCurrentPage, searchText, search, keepWithin } = usePagedSearch();
  const editing = useRowDialog<Physician>();
  const confirming = useRowDialog<Physician>();
  const { deletePhysician, isDeleting } = usePhysicianDeletion();

  const list = useQuery(emergencyRoomQueries.physicians(currentPage - 1, PAGE_SIZE, searchText));
  const physicians = useMemo(() => list.data?.rows ?? [], [list.data]);
  const pagination = list.data?.pagination;

  keepWithin(pagination?.total_pages);

  useFailedLoadNotice(list, showErrorText);

  const columns = useMemo(
    () =>
      physicianColumns(t, language, {
        onEdit: editing.openFor,
        onDelete: confirming.openFor,
        isDeleting: (physician) => isDeleting(physician.id),
      }),
    [t, language, editing.openFor, confirming.openFor, isDeleting],
  );
  const table = useMemo(
    () => buildTableModel(physicians, columns, { rowId: (physician) => String(physician.id) }),
    [physicians, columns],
  );

  // A list that never loaded says why; one that loaded before keeps its rows and says they may be old.
  const { neverLoaded, notCurrent } = failedLoadOf(list);
  const failure = neverLoaded === undefined ? undefined : `${t("er.physicians.messages.loadError")}: ${neverLoaded}`;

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
      {editing.row && (
        <EditPhysicianDialog physician={editing.row} open={editing.open} onOpenChange={editing.onOpenChange} />
      )}
      {confirming.row && (
        <ConfirmDialog
          open={confirming.open}
          onOpenChange={confirming.onOpenChange}
          title={t("er.physicians.delete.title")}
          description={t("er.physicians.delete.description", { drName: confirming.row.drName })}
          confirmLabel={t("er.physicians.delete.confirm")}
          onConfirm={() => confirming.closeAndRun((physician) => deletePhysician(physician.id))}
        />
      )}
    </div>
  );
}
