import { nameInLanguage, type ListRowActions } from "../core";
import { RowActions, type DataTableColumn } from "../kit/controls";
import type { EmergencyRoomPage } from "./api";

export type EmergencyRoomRow = EmergencyRoomPage["rooms"][number];

type Translate = (key: string, options?: Record<string, unknown>) => string;

/** The type's name in the interface language; a type without one shows nothing. */
export function typeNameOf(room: EmergencyRoomRow, language: string): string {
  return nameInLanguage(room.standardType, language) ?? "";
}

/** The hospital's name in the interface language, or "N/A" for a room without one. */
export function hospitalNameOf(room: EmergencyRoomRow, language: string): string {
  return nameInLanguage(room.hospital, language) ?? "N/A";
}

export function emergencyRoomColumns(
  t: Translate,
  language: string,
  actions: ListRowActions<EmergencyRoomRow>,
): DataTableColumn<EmergencyRoomRow>[] {
  return [
    { id: "name", header: t("organization.emergencyRooms.table.name"), cell: (room) => typeNameOf(room, language) },
    { id: "userName", header: t("organization.emergencyRooms.table.username"), cell: (room) => room.userName },
    {
      id: "hospital",
      header: t("organization.emergencyRooms.table.hospital"),
      cell: (room) => hospitalNameOf(room, language),
    },
    {
      id: "actions",
      // No title shows over the buttons, yet a screen reader names every column.
      header: <span className="sr-only">{t("common.actions")}</span>,
      cell: (room) => (
        <RowActions
          editLabel={t("organization.emergencyRooms.actions.edit", { userName: room.userName })}
          deleteLabel={t("organization.emergencyRooms.actions.delete", { userName: room.userName })}
          busy={actions.isDeleting(room)}
          onEdit={() => actions.onEdit(room)}
          onDelete={() => actions.onDelete(room)}
        />
      ),
    },
  ];
}
