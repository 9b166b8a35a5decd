import { nameInLanguage, type ListRowActions } from "../../core";
import { RowActions, type DataTableColumn } from "../../kit/controls";
import type { Physician } from "../api";

type Translate = (key: string, options?: Record<string, unknown>) => string;

/** The physician's hospital in the interface language, or "N/A" in both languages. */
export function physicianHospitalName(physician: Physician, language: string): string {
  return nameInLanguage(physician.hospital, language) ?? "N/A";
}

export function physicianColumns(
  t: Translate,
  language: string,
  actions: ListRowActions<Physician>,
): DataTableColumn<Physician>[] {
  return [
    { id: "name", header: t("er.physicians.table.columns.name"), cell: (physician) => physician.drName },
    {
      id: "specialty",
      header: t("er.physicians.table.columns.specialty"),
      cell: (physician) => physician.specialtyName,
    },
    {
      id: "hospital",
      header: t("er.physicians.table.columns.hospital"),
      cell: (physician) => physicianHospitalName(physician, language),
    },
    {
      id: "actions",
      header: t("er.physicians.table.columns.actions"),
      cell: (physician) => (
        <RowActions
          editLabel={t("er.physicians.actions.edit", { drName: physician.drName })}
          deleteLabel={t("er.physicians.actions.delete", { drName: physician.drName })}
          busy={actions.isDeleting(physician)}
          onEdit={() => actions.onEdit(physician)}
          onDelete={() => actions.onDelete(physician)}
        />
      ),
    },
  ];
}
