import { useQuery } from "@tanstack/react-query";
import { useCallback, useMemo, useRef } from "react";
import {
  accountFileName,
  LIST_PAGE_SIZE,
  PagedListTable,
  useFailedLoadNotice,
  useShortcut,
  signedInAccount,
} from "../../core";
import {
  buildTableModel,
  ConfirmDialog,
  SearchBox,
  SectionHeading,
  useFocusAfterDeletion,
  useRowDialog,
} from "../../kit/controls";
import { ExportControl } from "../../kit/export";
import { useLanguage, useTranslation } from "../../kit/localization";
import { showErrorText } from "../../kit/notifications";
import { usePagedSearch } from "../../kit/pagination";
import { emergencyRoomQueries, type Physician } from "../api";
import { CreatePhysicianDialog } from "./CreatePhysicianDialog";
import { EditPhysicianDialog } from "./EditPhysicianDialog";
import { physicianExportPlan } from "./physicianExport";
import { physicianColumns } from "./physiciansTable";
import { usePhysicianDeletion } from "./usePhysicianDeletion";

export function PhysiciansList() {
  const { t } = useTranslation();
  const language = useLanguage();
  const { currentPage, setCurrentPage, searchText, search, keepWithin } = usePagedSearch();
  const searchField = useRef<HTMLInputElement>(null);
  useShortcut("search", () => searchField.current?.focus());
  const editing = useRowDialog<Physician>();
  const confirming = useRowDialog<Physician>();
  const { deletePhysician, isDeleting } = usePhysicianDeletion();
  const exportPlan = useCallback(
    () => physicianExportPlan(t, language, accountFileName(signedInAccount()), searchText),
    [t, language, searchText],
  );

  const list = useQuery(emergencyRoomQueries.physicians(currentPage - 1, LIST_PAGE_SIZE, searchText));
  const physicians = useMemo(() => list.data?.rows ?? [], [list.data]);
  const pagination = list.data?.pagination;
  const rowIds = useMemo(() => physicians.map((physician) => String(physician.id)), [physicians]);
  const listArea = useRef<HTMLDivElement>(null);
  const { follow: followDeletion, onConfirmationClosed } = useFocusAfterDeletion(rowIds, listArea, searchField);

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

  return (
    <div ref={listArea} className="mx-auto flex w-full max-w-[64rem] flex-col gap-4">
      <div className="flex items-center">
        <SectionHeading>{t("er.physicians.title")}</SectionHeading>
      </div>
      <div className="flex items-center justify-between gap-4">
        <SearchBox
          inputRef={searchField}
          placeholder={t("er.physicians.search.placeholder")}
          onSearch={search}
          className="max-w-[250px]"
        />
        <div className="flex items-center gap-3">
          <ExportControl plan={exportPlan} />
          <CreatePhysicianDialog />
        </div>
      </div>
      <PagedListTable
        list={list}
        table={table}
        columns={columns}
        loadErrorText={t("er.physicians.messages.loadError")}
        notCurrentText={t("er.physicians.messages.notCurrent")}
        pagination={pagination}
        currentPage={currentPage}
        pageSize={LIST_PAGE_SIZE}
        onPageChange={setCurrentPage}
      />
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
          onConfirm={() =>
            confirming.closeAndRun((physician) => followDeletion(String(physician.id), deletePhysician(physician.id)))
          }
          onCloseAutoFocus={onConfirmationClosed}
        />
      )}
    </div>
  );
}
