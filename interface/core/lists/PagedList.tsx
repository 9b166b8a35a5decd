import { useMemo, useRef, type ReactElement, type ReactNode, type RefObject } from "react";
import {
  buildTableModel,
  ConfirmDialog,
  SearchBox,
  SectionHeading,
  useFocusAfterDeletion,
  useRowDialog,
  type DataTableColumn,
} from "../../kit/controls";
import type { Pagination } from "../api/envelope";
import { useShortcut } from "../shortcuts";
import { useFailedLoadNotice, useOutageNotice } from "./failedLoad";
import { PagedListTable, type PagedListTableProps } from "./PagedListTable";

/** What a row's edit and delete buttons do. */
export interface ListRowActions<Row> {
  onEdit: (row: Row) => void;
  onDelete: (row: Row) => void;
  /** A row whose delete is running: its buttons wait for the answer. */
  isDeleting: (row: Row) => boolean;
}

/** How the list is narrowed: a search box, or filters drawn by the screen. */
export type ListFinder =
  | { kind: "search"; placeholder: string; onSearch: (text: string) => void }
  | {
      kind: "filters";
      filters: ReactNode;
      /** The first filter's control, where the "/" key goes. */
      firstFilter: RefObject<HTMLButtonElement | null>;
    };

export interface ListDeletion<Row> {
  /** Sends the delete; resolves true once the row is gone, false when it was refused. */
  remove: (id: number) => Promise<boolean>;
  isDeleting: (id: number) => boolean;
  /** The confirmation's words for the row. */
  confirmation: (row: Row) => { title: string; description: string; confirmLabel: string };
}

export interface PagedListProps<Row> {
  title: string;
  finder: ListFinder;
  /** Beside the finder: the export and create buttons, each with its key. */
  actions: readonly ReactElement[];
  list: PagedListTableProps["list"];
  rows: readonly Row[];
  /**
   * The functions below shape every row, so each must keep its identity between draws until what
   * it answers changes (define it once, or with useCallback): a new one draws every row again.
   */
  idOf: (row: Row) => number;
  rowClassName?: (row: Row) => string | undefined;
  columns: (actions: ListRowActions<Row>) => DataTableColumn<Row>[];
  loadErrorText: string;
  notCurrentText: string;
  /**
   * How the user hears of a failed load: after each one, or once per outage for a list that polls
   * (a failure at every poll would bury the screen in notices).
   */
  failureNotice: { tell: (message: string) => void; once: "perLoad" | "perOutage" };
  pagination: Pagination | undefined;
  currentPage: number;
  pageSize: number;
  onPageChange: (page: number) => void;
  editDialog: (row: Row, dialog: { open: boolean; onOpenChange: (open: boolean) => void }) => ReactNode;
  deletion: ListDeletion<Row>;
  /** The heading spans the workspace above the list's column rather than heading the column. */
  headingAboveList?: boolean;
}

const tellNothing = () => undefined;

/**
 * A list screen: its heading, a search box or filters, its buttons, the paged table with its
 * loading, empty and failed states, and the row dialogs, with the focus kept in the list after a
 * delete.
 */
export function PagedList<Row>({
  title,
  finder,
  actions,
  list,
  rows,
  idOf,
  rowClassName,
  columns,
  loadErrorText,
  notCurrentText,
  failureNotice,
  pagination,
  currentPage,
  pageSize,
  onPageChange,
  editDialog,
  deletion,
  headingAboveList = false,
}: PagedListProps<Row>) {
  const editing = useRowDialog<Row>();
  const confirming = useRowDialog<Row>();
  const heading = useRef<HTMLHeadingElement>(null);
  const searchField = useRef<HTMLInputElement>(null);
  const byFilters = finder.kind === "filters";
  const finderField: RefObject<HTMLElement | null> = byFilters ? finder.firstFilter : searchField;
  useShortcut("search", () => finderField.current?.focus(), byFilters ? "shortcuts.filters" : undefined);

  const perLoad = failureNotice.once === "perLoad";
  useFailedLoadNotice(list, perLoad ? failureNotice.tell : tellNothing);
  useOutageNotice(list, perLoad ? tellNothing : failureNotice.tell);

  const rowIds = useMemo(() => rows.map((row) => String(idOf(row))), [rows, idOf]);
  const listArea = useRef<HTMLDivElement>(null);
  // A list found by filters has no search box to go back to: an emptied one leaves the focus on its heading.
  const whenEmpty: RefObject<HTMLElement | null> = byFilters ? heading : searchField;
  const { follow: followDeletion, onConfirmationClosed } = useFocusAfterDeletion(rowIds, listArea, whenEmpty);

  const { remove, isDeleting } = deletion;
  const tableColumns = useMemo(
    () =>
      columns({
        onEdit: editing.openFor,
        onDelete: confirming.openFor,
        isDeleting: (row) => isDeleting(idOf(row)),
      }),
    [columns, editing.openFor, confirming.openFor, isDeleting, idOf],
  );
  const table = useMemo(
    () => buildTableModel(rows, tableColumns, { rowId: (row) => String(idOf(row)), rowClassName }),
    [rows, tableColumns, idOf, rowClassName],
  );

  const headingRow = (
    <div className="flex items-center">
      {/* Focusable from code only where an emptied list leaves the focus on the screen's name. */}
      <SectionHeading ref={heading} tabIndex={byFilters ? -1 : undefined}>
        {title}
      </SectionHeading>
    </div>
  );
  const confirmation = confirming.row && deletion.confirmation(confirming.row);

  const column = (
    <div ref={listArea} className="mx-auto flex w-full max-w-[64rem] flex-col gap-4">
      {!headingAboveList && headingRow}
      <div
        className={
          byFilters ? "flex flex-wrap items-center justify-between gap-4" : "flex items-center justify-between gap-4"
        }
      >
        {finder.kind === "search" ? (
          <SearchBox
            inputRef={searchField}
            placeholder={finder.placeholder}
            onSearch={finder.onSearch}
            className="max-w-[250px]"
          />
        ) : (
          finder.filters
        )}
        {/* Several buttons keep together at the row's end. */}
        {actions.length === 1 ? actions[0] : <div className="flex items-center gap-3">{actions}</div>}
      </div>
      <PagedListTable
        list={list}
        table={table}
        columns={tableColumns}
        loadErrorText={loadErrorText}
        notCurrentText={notCurrentText}
        pagination={pagination}
        currentPage={currentPage}
        pageSize={pageSize}
        onPageChange={onPageChange}
      />
      {editing.row && editDialog(editing.row, { open: editing.open, onOpenChange: editing.onOpenChange })}
      {confirmation && (
        <ConfirmDialog
          open={confirming.open}
          onOpenChange={confirming.onOpenChange}
          title={confirmation.title}
          description={confirmation.description}
          confirmLabel={confirmation.confirmLabel}
          onConfirm={() => confirming.closeAndRun((row) => followDeletion(String(idOf(row)), remove(idOf(row))))}
          onCloseAutoFocus={onConfirmationClosed}
        />
      )}
    </div>
  );

  if (!headingAboveList) return column;
  return (
    <div className="flex flex-col gap-6">
      {headingRow}
      {column}
    </div>
  );
}
