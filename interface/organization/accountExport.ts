import { exportFileName, type ListExportPlan } from "../kit/export";
import { hospitalNameOf, typeNameOf, type EmergencyRoomRow } from "./emergencyRoomsTable";
import { OrganizationApi, toEmergencyRoomPage } from "./api";

type Translate = (key: string, options?: Record<string, unknown>) => string;

/** The accounts list as a spreadsheet: every emergency room the search shown finds. */
export function accountExportPlan(
  t: Translate,
  language: string,
  organization: string,
  searchText: string,
  today = new Date(),
): ListExportPlan<EmergencyRoomRow> {
  const name = searchText.trim();
  return {
    fileName: exportFileName("accounts", organization, name, today),
    header: [
      t("common.export.id"),
      t("organization.emergencyRooms.table.name"),
      t("organization.emergencyRooms.table.username"),
      t("organization.emergencyRooms.table.hospital"),
    ],
    fetchPage: async (page, limit) => {
      const answer = toEmergencyRoomPage(
        await OrganizationApi.getOrganizationEmergencyRooms(page, limit, name ? { name } : {}),
      );
      return { rows: answer.rooms, pagination: answer.pagination };
    },
    cells: (room) => [String(room.id), typeNameOf(room, language), room.userName, hospitalNameOf(room, language)],
  };
}
