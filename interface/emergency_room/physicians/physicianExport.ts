import { exportFileName, type ListExportPlan } from "../../kit/export";
import { EmergencyRoomApi, toListPage, type Physician } from "../api";
import { physicianHospitalName } from "./physiciansTable";

type Translate = (key: string, options?: Record<string, unknown>) => string;

/** The physicians list as a spreadsheet: every physician the search shown finds. */
export function physicianExportPlan(
  t: Translate,
  language: string,
  room: string,
  searchText: string,
  today = new Date(),
): ListExportPlan<Physician> {
  const drName = searchText.trim();
  return {
    fileName: exportFileName("physicians", room, drName, today),
    header: [
      t("common.export.id"),
      t("er.physicians.table.columns.name"),
      t("er.physicians.table.columns.specialty"),
      t("er.physicians.table.columns.hospital"),
    ],
    fetchPage: async (page, limit) =>
      toListPage(await EmergencyRoomApi.getPhysicians(page, limit, drName ? { drName } : {})),
    cells: (physician) => [
      String(physician.id),
      physician.drName,
      physician.specialtyName,
      physicianHospitalName(physician, language),
    ],
  };
}
