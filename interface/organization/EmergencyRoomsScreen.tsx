import { useQuery } from "@tanstack/react-query";
import { useCallback } from "react";
import {
  LIST_PAGE_SIZE,
  OrganizationFrame,
  PagedList,
  accountFileName,
  signedInAccount,
  type ListRowActions,
} from "../core";
import { ExportControl } from "../kit/export";
import { useLanguage, useTranslation } from "../kit/localization";
import { showErrorText } from "../kit/notifications";
import { usePagedSearch } from "../kit/pagination";
import { accountExportPlan } from "./accountExport";
import { CreateEmergencyRoomDialog, EditEmergencyRoomDialog } from "./accounts";
import { emergencyRoomColumns, type EmergencyRoomRow } from "./emergencyRoomsTable";
import { organizationQueries } from "./api";
import { useEmergencyRoomDeletion } from "./useEmergencyRoomDeletion";

const NO_ROOMS: EmergencyRoomRow[] = [];
const roomId = (room: EmergencyRoomRow) => room.id;
// The notice's prefix is fixed text in both languages.
const failureNotice = { tell: (message: string) => showErrorText(`Error: ${message}`), once: "perLoad" } as const;

export default function EmergencyRoomsScreen() {
  return (
    <OrganizationFrame>
      <EmergencyRoomsList />
    </OrganizationFrame>
  );
}

export function EmergencyRoomsList() {
  const { t } = useTranslation();
  const language = useLanguage();
  const { currentPage, setCurrentPage, searchText, search, keepWithin } = usePagedSearch();
  const { deleteRoom, isDeleting } = useEmergencyRoomDeletion();
  const exportPlan = useCallback(
    () => accountExportPlan(t, language, accountFileName(signedInAccount()), searchText),
    [t, language, searchText],
  );

  const list = useQuery(organizationQueries.emergencyRooms(currentPage - 1, LIST_PAGE_SIZE, searchText));
  const pagination = list.data?.pagination;
  keepWithin(pagination?.total_pages);

  const columns = useCallback(
    (actions: ListRowActions<EmergencyRoomRow>) => emergencyRoomColumns(t, language, actions),
    [t, language],
  );

  return (
    <PagedList
      headingAboveList
      title={t("organization.emergencyRooms.title")}
      finder={{ kind: "search", placeholder: t("organization.emergencyRooms.search"), onSearch: search }}
      actions={[<ExportControl key="export" plan={exportPlan} />, <CreateEmergencyRoomDialog key="create" />]}
      list={list}
      rows={list.data?.rooms ?? NO_ROOMS}
      idOf={roomId}
      columns={columns}
      loadErrorText={t("organization.emergencyRooms.messages.error")}
      notCurrentText={t("organization.emergencyRooms.messages.notCurrent")}
      failureNotice={failureNotice}
      pagination={pagination}
      currentPage={currentPage}
      pageSize={LIST_PAGE_SIZE}
      onPageChange={setCurrentPage}
      editDialog={(room, dialog) => <EditEmergencyRoomDialog room={room} {...dialog} />}
      deletion={{
        remove: deleteRoom,
        isDeleting,
        confirmation: (room) => ({
          title: t("organization.emergencyRooms.delete.title"),
          description: t("organization.emergencyRooms.delete.description", { userName: room.userName }),
          confirmLabel: t("organization.emergencyRooms.delete.confirm"),
        }),
      }}
    />
  );
}
