import type { UseQueryResult } from "@tanstack/react-query";
import { DataTable, type DataTableModel } from "../../kit/controls";
import { Pagination as PageControl } from "../../kit/pagination";
import type { Pagination } from "../api/envelope";
import { failedLoadOf } from "./failedLoad";

export interface PagedListTableProps {
  list: Pick<UseQueryResult, "status" | "error" | "errorUpdatedAt" | "data" | "isLoading">;
  table: DataTableModel;
  columns: readonly { id: string }[];
  /** Put before the failure's message when the list never loaded. */
  loadErrorText: string;
  /** Shown above rows that a failed refresh left in place. */
  notCurrentText: string;
  pagination: Pagination | undefined;
  currentPage: number;
  pageSize: number;
  onPageChange: (page: number) => void;
}

/**
 * A paged list's table: a list that never loaded says why in place of its rows; one that loaded
 * before keeps its rows and says they may be old.
 */
export function PagedListTable({
  list,
  table,
  columns,
  loadErrorText,
  notCurrentText,
  pagination,
  currentPage,
  pageSize,
  onPageChange,
}: PagedListTableProps) {
  const { neverLoaded, notCurrent } = failedLoadOf(list);
  const failure = neverLoaded === undefined ? undefined : `${loadErrorText}: ${neverLoaded}`;
  return (
    <>
      {notCurrent && (
        <p role="status" className="text-sm font-medium text-warning-650">
          {notCurrentText}
        </p>
      )}
      <DataTable table={table} columns={columns} isLoading={list.isLoading} failure={failure} />
      {pagination && (
        <PageControl
          currentPage={currentPage}
          totalPages={pagination.total_pages}
          totalItems={pagination.total_count}
          pageSize={pageSize}
          onPageChange={onPageChange}
        />
      )}
    </>
  );
}
