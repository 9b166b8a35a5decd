import { useQuery } from "@tanstack/react-query";
import { useCallback, useMemo, useRef } from "react";
import {
  OrganizationFrame,
  accountFileName,
  failedLoadOf,
  LIST_PAGE_SIZE,
  useFailedLoadNotice,
  useShortcut,
  signedInAccount,
} from "../core";
import {
  buildTableModel,
  ConfirmDialog,
  DataTable,
  SearchBox,
  SectionHeading,
  useFocusAfterDeletion,
  useRowDialog,
} from "../kit/controls";
import { ExportControl } from "../kit/export";
import { useLanguage, useTranslation } from "../kit/localization";
import { showErrorText } from "../kit/notifications";
import { Pagination, usePagedSearch } from "../kit/pagination";
import { accountExportPlan } from "./accountExport";
import { CreateEmergencyRoomDialog, EditEmergencyRoomDialog } from "./accounts";
import { emergencyRoomColumns, type EmergencyRoomRow } from "./emergencyRoomsTable";
import { organizationQueries } from "./api";
import { useEmergencyRoomDeletion } from "./useEmergencyRoomDeletion";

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
  const { currentPage, setCurrentPage, searchText, search, keepWithin } = usePagedSearch();
  const searchField = useRef<HTMLInputElement>(null);
  useShortcut("search", () => searchField.current?.focus());
  const editing = useRowDialog<EmergencyRoomRow>();
  const confirming = useRowDialog<EmergencyRoomRow>();
  const { deleteRoom, isDeleting } = useEmergencyRoomDeletion();
  const exportPlan = useCallback(
    () => accountExportPlan(t, language, accountFileName(signedInAccount()), searchText),
    [t, language, searchText],
  );

  const list = useQuery(organizationQueries.emergencyRooms(currentPage - 1, LIST_PAGE_SIZE, searchText));
  const rooms = useMemo(() => list.data?.rooms ?? [], [list.data]);
  const pagination = list.data?.pagination;
  const rowIds = useMemo(() => rooms.map((room) => String(room.id)), [rooms]);
  const listArea = useRef<HTMLDivElement>(null);
  const { follow: followDeletion, onConfirmationClosed } = useFocusAfterDeletion(rowIds, listArea, searchField);

  keepWithin(pagination?.total_pages);

  useFailedLoadNotice(list, notifyFailedLoad);

  const columns = useMemo(
    () =>
      emergencyRoomColumns(t, language, {
        onEdit: editing.openFor,
        onDelete: confirming.openFor,
        isDeleting: (room) => isDeleting(room.id),
      }),
    [t, language, editing.openFor, confirming.openFor, isDeleting],
  );
  const table = useMemo(() => buildTableModel(rooms, columns, { rowId: (room) => String(room.id) }), [rooms, columns]);

  const { neverLoaded } = failedLoadOf(list);
  const failure =
    neverLoaded === undefined ? undefined : `${t("organization.emergencyRooms.messages.error")}: ${neverLoaded}`;

  return (
    <div className="flex flex-col gap-6">
      <div className="flex items-center">
        <SectionHeading>{t("organization.emergencyRooms.title")}</SectionHeading>
      </div>
      <div ref={listArea} className="mx-auto flex w-full max-w-[64rem] flex-col gap-4">
        <div className="flex items-center justify-between gap-4">
          <SearchBox
            inputRef={searchField}
            placeholder={t("organization.emergencyRooms.search")}
            onSearch={search}
            className="max-w-[250px]"
          />
          <div className="flex items-center gap-3">
            <ExportControl plan={exportPlan} />
            <CreateEmergencyRoomDialog />
          </div>
        </div>
        <DataTable table={table} columns={columns} isLoading={list.isLoading} failure={failure} />
        {pagination && (
          <Pagination
            currentPage={currentPage}
            totalPages={pagination.total_pages}
            totalItems={pagination.total_count}
            pageSize={LIST_PAGE_SIZE}
            onPageChange={setCurrentPage}
          />
        )}
      </div>
      {editing.row && (
        <EditEmergencyRoomDialog room={editing.row} open={editing.open} onOpenChange={editing.onOpenChange} />
      )}
      {confirming.row && (
        <ConfirmDialog
          open={confirming.open}
          onOpenChange={confirming.onOpenChange}
          title={t("organization.emergencyRooms.delete.title")}
          description={t("organization.emergencyRooms.delete.description", { userName: confirming.row.userName })}
          confirmLabel={t("organization.emergencyRooms.delete.confirm")}
          onConfirm={() => confirming.closeAndRun((room) => followDeletion(String(room.id), deleteRoom(room.id)))}
          onCloseAutoFocus={onConfirmationClosed}
        />
      )}
    </div>
  );
}
