import { Badge, RowActions, type DataTableColumn } from "../../kit/controls";
import { useTranslation } from "../../kit/localization";
import { caseCells, caseStatusBadge, type CaseCells } from "../caseCells";
import type { CaseStatus, EmergencyCase } from "../records";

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

export function caseRows(cases: readonly EmergencyCase[], language: string): CaseRow[] {
  return cases.map((emergencyCase) => ({ emergencyCase, cells: caseCells(emergencyCase, language) }));
}

export interface CaseRowActions {
  onEdit: (row: CaseRow) => void;
  onDelete: (row: CaseRow) => void;
  /** A row whose delete is running: its buttons wait for the answer. */
  isDeleting: (row: CaseRow) => boolean;
}

function textColumn(t: Translate, id: keyof CaseCells, headerKey: string): DataTableColumn<CaseRow> {
  return { id, header: t(`er.patients.table.columns.${headerKey}`), cell: (row) => row.cells[id] };
}

export function caseColumns(t: Translate, actions: CaseRowActions): DataTableColumn<CaseRow>[] {
  return [
    textColumn(t, "name", "name"),
    textColumn(t, "nationalId", "nationalId"),
    {
      id: "status",
      header: t("er.patients.table.columns.status"),
      cell: (row) => <CaseStatusBadge status={row.emergencyCase.status} />,
    },
    textColumn(t, "symptoms", "symptoms"),
    textColumn(t, "age", "dateOfBirth"),
    textColumn(t, "location", "location"),
    textColumn(t, "physician", "physician"),
    textColumn(t, "createdAt", "createdAt"),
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
