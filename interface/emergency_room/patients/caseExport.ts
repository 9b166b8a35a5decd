import { exportFileName, type ListExportPlan } from "../../kit/export";
import { caseCells, caseStatusBadge } from "../caseCells";
import { ALL, caseFilters, EmergencyRoomApi, toListPage, type EmergencyCase } from "../api";

type Translate = (key: string, options?: Record<string, unknown>) => string;

const COLUMNS = ["name", "nationalId", "status", "symptoms", "dateOfBirth", "location", "physician", "createdAt"];

// The filter as a file name says it; the hospital goes by its id, which stays ASCII.
function filterName(statusFilter: string, hospitalFilter: string): string {
  const parts = [statusFilter, hospitalFilter === ALL ? ALL : `hospital-${hospitalFilter}`];
  return parts.filter((part) => part !== ALL).join("-");
}

/**
 * The case list as a spreadsheet: every case of the filters shown, with the table's texts. Its
 * pages are fetched quietly: the export says itself what went wrong.
 */
export function caseExportPlan(
  t: Translate,
  language: string,
  room: string,
  statusFilter: string,
  hospitalFilter: string,
  today = new Date(),
): ListExportPlan<EmergencyCase> {
  const filters = caseFilters(statusFilter, hospitalFilter);
  return {
    fileName: exportFileName("cases", room, filterName(statusFilter, hospitalFilter), today),
    header: [t("common.export.id"), ...COLUMNS.map((column) => t(`er.patients.table.columns.${column}`))],
    fetchPage: async (page, limit) =>
      toListPage(await EmergencyRoomApi.getCasesWithDetails(page, limit, filters, { quiet: true })),
    cells: (emergencyCase) => {
      const cells = caseCells(emergencyCase, language, today);
      return [
        String(emergencyCase.id),
        cells.name,
        cells.nationalId,
        t(caseStatusBadge(emergencyCase.status).labelKey),
        cells.symptoms,
        cells.age,
        cells.location,
        cells.physician,
        cells.createdAt,
      ];
    },
  };
}
