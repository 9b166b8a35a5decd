import type { ListRowActions } from "../../core";
import { Badge, RowActions, type DataTableColumn } from "../../kit/controls";
import { useTranslation } from "../../kit/localization";
import { caseCells, caseStatusBadge, type CaseCells } from "../caseCells";
import type { CaseStatus, EmergencyCase } from "../api";
import { WaitingTimeNote } from "./WaitingTimeNote";

type Translate = (key: string, options?: Record<string, unknown>) => string;

export function CaseStatusBadge({ status }: { status: CaseStatus }) {
  const { t } = useTranslation();
  const { variant, labelKey } = caseStatusBadge(status);
  return <Badge variant={variant}>{t(labelKey)}</Badge>;
}

/** A case with its cell texts, worked out once per answer and language rather than once per cell. */
export interface CaseRow {
  emergencyCase: EmergencyCase;
  cells: CaseCells;
}

// A case that a refresh brought back unchanged is the same object (the query cache shares what
// is equal), so it keeps its row and the table leaves it undrawn. Rows are kept per language and
// day: the age cell counts whole years up to today.
const knownRows = new Map<string, WeakMap<EmergencyCase, CaseRow>>();

export function caseRows(cases: readonly EmergencyCase[], language: string, today = new Date()): CaseRow[] {
  const key = `${language} ${today.toDateString()}`;
  let known = knownRows.get(key);
  if (!known) {
    knownRows.clear();
    known = new WeakMap();
    knownRows.set(key, known);
  }
  return cases.map((emergencyCase) => {
    let row = known.get(emergencyCase);
    if (!row) {
      row = { emergencyCase, cells: caseCells(emergencyCase, language, today) };
      known.set(emergencyCase, row);
    }
    return row;
  });
}

function textColumn(
  t: Translate,
  id: keyof CaseCells,
  headerKey: string,
  className?: string,
): DataTableColumn<CaseRow> {
  return { id, header: t(`er.patients.table.columns.${headerKey}`), cell: (row) => row.cells[id], className };
}

// An arrival time broken over three lines is hard to read at a glance. The age may wrap: nine
// columns must fit the content column with the row's buttons in view.
const ONE_LINE = "whitespace-nowrap";

// A new case stands out by its row's colour and, for those who do not see colour, by a word.
export const NEW_ARRIVAL_ROW = "new-arrival bg-warning-50 transition-colors duration-700";

function NameCell({ row, isNew }: { row: CaseRow; isNew: boolean }) {
  const { t } = useTranslation();
  if (!isNew) return row.cells.name;
  return (
    <>
      <span className="me-1.5 rounded-sm border border-warning-600 px-1 text-xs font-bold text-warning-700 uppercase">
        {t("er.arrivals.newRow")}
      </span>
      {row.cells.name}
    </>
  );
}

export function caseColumns(
  t: Translate,
  actions: ListRowActions<CaseRow>,
  isNewArrival: (id: number) => boolean = () => false,
): DataTableColumn<CaseRow>[] {
  return [
    {
      id: "name",
      header: t("er.patients.table.columns.name"),
      cell: (row) => <NameCell row={row} isNew={isNewArrival(row.emergencyCase.id)} />,
    },
    textColumn(t, "nationalId", "nationalId"),
    {
      id: "status",
      header: t("er.patients.table.columns.status"),
      cell: (row) => (
        <>
          <CaseStatusBadge status={row.emergencyCase.status} />
          <WaitingTimeNote status={row.emergencyCase.status} createdAt={row.emergencyCase.createdAt} />
        </>
      ),
    },
    textColumn(t, "symptoms", "symptoms"),
    textColumn(t, "age", "dateOfBirth"),
    textColumn(t, "location", "location"),
    textColumn(t, "physician", "physician"),
    textColumn(t, "createdAt", "createdAt", ONE_LINE),
    {
      id: "actions",
      header: t("er.patients.table.columns.actions"),
      cell: (row) => (
        <RowActions
          editLabel={t("er.patients.actions.edit", { name: row.cells.name })}
          deleteLabel={t("er.patients.actions.delete", { name: row.cells.name })}
          busy={actions.isDeleting(row)}
          onEdit={() => actions.onEdit(row)}
          onDelete={() => actions.onDelete(row)}
        />
      ),
    },
  ];
}
