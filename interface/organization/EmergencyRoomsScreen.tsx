import { useQuery } from "@tanstack/react-query";
import { useMemo, useState } from "react";
import { OrganizationFrame, failedLoadOf, useFailedLoadNotice } from "../core";
import { buildTableModel, ConfirmDialog, DataTable, SearchBox, SectionHeading } from "../kit/controls";
import { useLanguage, useTranslation } from "../kit/localization";
import { showErrorText } from "../kit/notifications";
import { Pagination, pageWithinList } from "../kit/pagination";
import { CreateEmergencyRoomDialog, EditEmergencyRoomDialog } from "./accounts";
import { emergencyRoomColumns, type EmergencyRoomRow } from "./emergencyRoomsTable";
import { organizationQueries } from "./OrganizationApi";
import { useEmergencyRoomDeletion } from "./useEmergencyRoomDeletion";

const PAGE_SIZE = 10;

// The notice's prefix is fixed text in both languages.
const notifyFailedLoad = (message: string) => showErrorText(`Error: ${message}`);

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
  const [currentPage, setCurrentPage] = useState(1);
  const [searchText, setSearchText] = useState("");
  const [editing, setEditing] = useState<{ room: EmergencyRoomRow; open: boolean } | null>(null);
  const [confirming, setConfirming] = useState<{ room: EmergencyRoomRow; open: boolean } | null>(null);
  const { deleteRoom, isDeleting } = useEmergencyRoomDeletion();

  const list = useQuery(organizationQueries.emergencyRooms(currentPage - 1, PAGE_SIZE, searchText));
  const rooms = useMemo(() => list.data?.rooms ?? [], [list.data]);
  const pagination = list.data?.pagination;

  // The last row of the last page was deleted (here or elsewhere): show the list's last page. Set
  // while drawing, so the empty page past the end is never shown; the page only ever goes down.
  const pageInList = pageWithinList(currentPage, pagination?.total_pages);
  if (pageInList !== currentPage) setCurrentPage(pageInList);

  useFailedLoadNotice(list, notifyFailedLoad);

  const columns = useMemo(
    () =>
      emergencyRoomColumns(t, language, {
        onEdit: (room) => setEditing({ room, open: true }),
        onDelete: (room) => setConfirming({ room, open: true }),
        isDeleting: (room) => isDeleting(room.id),
      }),
    [t, language, isDeleting],
  );
  const table = useMemo(() => buildTableModel(rooms, columns, { rowId: (room) => String(room.id) }), [rooms, columns]);

  const { neverLoaded } = failedLoadOf(list);
  const failure =
    neverLoaded === undefined ? undefined : `${t("organization.emergencyRooms.messages.error")}: ${neverLoaded}`;

  const search = (text: string) => {
    setSearchText(text);
    setCurrentPage(1);
  };

  const confirmDelete = () => {
    if (!confirming) return;
    setConfirming({ ...confirming, open: false });
    void deleteRoom(confirming.room.id);
  };

  return (
    <div className="flex flex-col gap-6">
      <div className="flex items-center">
        <SectionHeading>{t("organization.emergencyRooms.title")}</SectionHeading>
      </div>
      <div className="mx-auto flex w-full max-w-[64rem] flex-col gap-4">
        <div className="flex items-center justify-between gap-4">
          <SearchBox
            placeholder={t("organization.emergencyRooms.search")}
            onSearch={search}
            className="max-w-[250px]"
          />
          <CreateEmergencyRoomDialog />
        </div>
        <DataTable table={table} columns={columns} isLoading={list.isLoading} failure={failure} />
        {pagination && (
          <Pagination
            currentPage={currentPage}
            totalPages={pagination.total_pages}
            totalItems={pagination.total_count}
            pageSize={PAGE_SIZE}
            onPageChange={setCurrentPage}
          />
        )}
      </div>
      {editing && (
        <EditEmergencyRoomDialog
          room={editing.room}
          open={editing.open}
          onOpenChange={(open) => setEditing({ ...editing, open })}
        />
      )}
      {confirming && (
        <ConfirmDialog
          open={confirming.open}
          onOpenChange={(open) => setConfirming({ ...confirming, open })}
          title={t("organization.emergencyRooms.delete.title")}
          description={t("organization.emergencyRooms.delete.description", { userName: confirming.room.userName })}
          confirmLabel={t("organization.emergencyRooms.delete.confirm")}
          onConfirm={confirmDelete}
        />
      )}
    </div>
  );
}
