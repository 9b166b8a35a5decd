import { useQuery } from "@tanstack/react-query";
import { useCallback, useMemo, useRef, useState } from "react";
import { accountFileName, LIST_PAGE_SIZE, PagedList, signedInAccount, type ListRowActions } from "../../core";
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

const caseId = (row: CaseRow) => row.emergencyCase.id;

/** The emergency room's cases, refreshed every 20 s, with a physician, status and queue number to set. */
export function PatientCasesPage() {
  const { t } = useTranslation();
  const language = useLanguage();
  const [statusFilter, setStatusFilter] = useState(ALL);
  const [hospitalFilter, setHospitalFilter] = useState(ALL);
  const [currentPage, setCurrentPage] = useState(1);
  const { deleteCase, isDeleting } = useCaseDeletion();
  // The list is found by its filters, not by a search box: "/" goes to the first of them.
  const statusFilterField = useRef<HTMLButtonElement>(null);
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

  const failureNotice = useMemo(
    () => ({
      tell: (message: string) => showErrorText(`${t("er.patients.messages.error")}: ${message}`),
      once: "perOutage" as const,
    }),
    [t],
  );

  const rows = useMemo(() => caseRows(list.data?.rows ?? [], language), [list.data, language]);
  const shownIds = useMemo(() => rows.map(caseId), [rows]);
  const isNewArrival = useArrivalHighlights(shownIds);
  const columns = useCallback(
    (actions: ListRowActions<CaseRow>) => caseColumns(t, actions, isNewArrival),
    [t, isNewArrival],
  );
  const rowClassName = useCallback(
    (row: CaseRow) => (isNewArrival(row.emergencyCase.id) ? NEW_ARRIVAL_ROW : undefined),
    [isNewArrival],
  );

  const filterBy = (set: (value: string) => void) => (value: string) => {
    set(value);
    setCurrentPage(1);
  };

  return (
    <PagedList
      title={t("er.patients.title")}
      finder={{
        kind: "filters",
        filters: (
          <CaseFilters
            statusFilter={statusFilter}
            statusFilterRef={statusFilterField}
            hospitalFilter={hospitalFilter}
            onStatusChange={filterBy(setStatusFilter)}
            onHospitalChange={filterBy(setHospitalFilter)}
          />
        ),
        firstFilter: statusFilterField,
      }}
      actions={[<ExportControl key="export" plan={exportPlan} />]}
      list={list}
      rows={rows}
      idOf={caseId}
      rowClassName={rowClassName}
      columns={columns}
      loadErrorText={t("er.patients.messages.error")}
      notCurrentText={t("er.patients.messages.notCurrent")}
      failureNotice={failureNotice}
      pagination={pagination}
      currentPage={currentPage}
      pageSize={LIST_PAGE_SIZE}
      onPageChange={setCurrentPage}
      editDialog={(row, dialog) => <EditCaseDialog emergencyCase={row.emergencyCase} {...dialog} />}
      deletion={{
        remove: deleteCase,
        isDeleting,
        confirmation: (row) => ({
          title: t("er.patients.delete.title"),
          description: t("er.patients.delete.description", {
            name: row.cells.name,
            nationalId: row.cells.nationalId,
          }),
          confirmLabel: t("er.patients.delete.confirm"),
        }),
      }}
    />
  );
}
