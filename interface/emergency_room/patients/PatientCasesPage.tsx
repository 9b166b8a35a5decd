import { useQuery } from "@tanstack/react-query";
import { useCallback, useMemo, useRef, useState } from "react";
import {
  accountFileName,
  LIST_PAGE_SIZE,
  PagedListTable,
  useOutageNotice,
  useShortcut,
  signedInAccount,
} from "../../core";
import {
  buildTableModel,
  ConfirmDialog,
  SectionHeading,
  useFocusAfterDeletion,
  useRowDialog,
} from "../../kit/controls";
import { ExportControl } from "../../kit/export";
import { useLanguage, useTranslation } from "../../kit/localization";
import { showErrorText } from "../../kit/notifications";
import { pageWithinList } from "../../kit/pagination";
import { useArrivalHighlights } from "../arrivals";
import { ALL, emergencyRoomQueries } from "../api";
import { caseExportPlan } from "./caseExport";
import { CaseFilters } from "./CaseFilters";
import { caseColumns, caseRows, NEW_ARRIVAL_ROW, type CaseRow } from "./casesTable";
import { EditCaseDialog } from "./EditCaseDialog";
import { useCaseDeletion } from "./useCaseDeletion";

/** The emergency room's cases, refreshed every 20 s, with a physician, status and queue number to set. */
export function PatientCasesPage() {
  const { t } = useTranslation();
  const language = useLanguage();
  const [statusFilter, setStatusFilter] = useState(ALL);
  const [hospitalFilter, setHospitalFilter] = useState(ALL);
  const [currentPage, setCurrentPage] = useState(1);
  const editing = useRowDialog<CaseRow>();
  const confirming = useRowDialog<CaseRow>();
  const { deleteCase, isDeleting } = useCaseDeletion();
  // The list is found by its filters, not by a search box: "/" goes to the first of them.
  const statusFilterField = useRef<HTMLButtonElement>(null);
  useShortcut("search", () => statusFilterField.current?.focus(), "shortcuts.filters");
  const heading = useRef<HTMLHeadingElement>(null);
  const exportPlan = useCallback(
    () => caseExportPlan(t, language, accountFileName(signedInAccount()), statusFilter, hospitalFilter),
    [t, language, statusFilter, hospitalFilter],
  );

  const list = useQuery(
    emergencyRoomQueries.emergencyCases(currentPage - 1, LIST_PAGE_SIZE, statusFilter, hospitalFilter),
  );
  const pagination = list.data?.pagination;

  // The list may end before this page (cases deleted here or at another desk): show its last page.
  const pageInList = pageWithinList(currentPage, pagination?.total_pages);
  if (pageInList !== currentPage) setCurrentPage(pageInList);

  const notify = useCallback((message: string) => showErrorText(`${t("er.patients.messages.error")}: ${message}`), [t]);
  useOutageNotice(list, notify);

  const rows = useMemo(() => caseRows(list.data?.rows ?? [], language), [list.data, language]);
  const shownIds = useMemo(() => rows.map((row) => row.emergencyCase.id), [rows]);
  const rowIds = useMemo(() => shownIds.map(String), [shownIds]);
  const listArea = useRef<HTMLDivElement>(null);
  const { follow: followDeletion, onConfirmationClosed } = useFocusAfterDeletion(rowIds, listArea, heading);
  const isNewArrival = useArrivalHighlights(shownIds);
  const columns = useMemo(
    () =>
      caseColumns(
        t,
        {
          onEdit: editing.openFor,
          onDelete: confirming.openFor,
          isDeleting: (row) => isDeleting(row.emergencyCase.id),
        },
        isNewArrival,
      ),
    [t, editing.openFor, confirming.openFor, isDeleting, isNewArrival],
  );
  const table = useMemo(
    () =>
      buildTableModel(rows, columns, {
        rowId: (row) => String(row.emergencyCase.id),
        rowClassName: (row) => (isNewArrival(row.emergencyCase.id) ? NEW_ARRIVAL_ROW : undefined),
      }),
    [rows, columns, isNewArrival],
  );

  const filterBy = (set: (value: string) => void) => (value: string) => {
    set(value);
    setCurrentPage(1);
  };

  return (
    <div ref={listArea} className="mx-auto flex w-full max-w-[64rem] flex-col gap-4">
      <div className="flex items-center">
        {/* Focusable from code only: an emptied list leaves the focus on the screen's name. */}
        <SectionHeading ref={heading} tabIndex={-1}>
          {t("er.patients.title")}
        </SectionHeading>
      </div>
      <div className="flex flex-wrap items-center justify-between gap-4">
        <CaseFilters
          statusFilter={statusFilter}
          statusFilterRef={statusFilterField}
          hospitalFilter={hospitalFilter}
          onStatusChange={filterBy(setStatusFilter)}
          onHospitalChange={filterBy(setHospitalFilter)}
        />
        <ExportControl plan={exportPlan} />
      </div>
      <PagedListTable
        list={list}
        table={table}
        columns={columns}
        loadErrorText={t("er.patients.messages.error")}
        notCurrentText={t("er.patients.messages.notCurrent")}
        pagination={pagination}
        currentPage={currentPage}
        pageSize={LIST_PAGE_SIZE}
        onPageChange={setCurrentPage}
      />
      {editing.row && (
        <EditCaseDialog
          emergencyCase={editing.row.emergencyCase}
          open={editing.open}
          onOpenChange={editing.onOpenChange}
        />
      )}
      {confirming.row && (
        <ConfirmDialog
          open={confirming.open}
          onOpenChange={confirming.onOpenChange}
          title={t("er.patients.delete.title")}
          description={t("er.patients.delete.description", {
            name: confirming.row.cells.name,
            nationalId: confirming.row.cells.nationalId,
          })}
          confirmLabel={t("er.patients.delete.confirm")}
          onConfirm={() =>
            confirming.closeAndRun((row) =>
              followDeletion(String(row.emergencyCase.id), deleteCase(row.emergencyCase.id)),
            )
          }
          onCloseAutoFocus={onConfirmationClosed}
        />
      )}
    </div>
  );
}
