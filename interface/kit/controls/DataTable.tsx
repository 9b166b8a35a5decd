import { memo, type ReactNode } from "react";
import { directionOf, useLanguage, useTranslation } from "../localization";
import { mergeClasses } from "../theme/mergeClasses";
import { Card } from "./Card";
import { Table, TableBody, TableCell, TableHead, TableHeader, TableRow } from "./Table";

/** One column of a data table: its header and how a row draws its cell. */
export interface DataTableColumn<Row> {
  id: string;
  header: ReactNode;
  cell: (row: Row, index: number) => ReactNode;
  /** Extra styles for the column's header and cells (merged last). */
  className?: string;
}

export interface DataTableHeader {
  id: string;
  content: ReactNode;
  colSpan?: number;
  className?: string;
}

export interface DataTableCell {
  id: string;
  content: ReactNode;
  className?: string;
}

export interface DataTableRow {
  id: string;
  selected?: boolean;
  /** Extra styles for the row itself (a row to point out for a while, say). */
  className?: string;
  cells: DataTableCell[];
  /**
   * What the row was drawn from. A row with the same source, place and columns as last time is
   * not drawn again: a list refreshed every few seconds redraws only the rows that changed.
   */
  drawnFrom?: { source: unknown; index: number; columns: unknown };
}

/** What a data table draws: header groups, then rows with their visible cells. */
export interface DataTableModel {
  headerGroups: { id: string; headers: DataTableHeader[] }[];
  rows: DataTableRow[];
}

export interface TableModelOptions<Row> {
  rowId?: (row: Row, index: number) => string;
  isSelected?: (row: Row) => boolean;
  rowClassName?: (row: Row) => string | undefined;
}

export function buildTableModel<Row>(
  data: readonly Row[],
  columns: readonly DataTableColumn<Row>[],
  options: TableModelOptions<Row> = {},
): DataTableModel {
  const rowId = options.rowId ?? ((_row: Row, index: number) => String(index));
  return {
    headerGroups: [
      {
        id: "header",
        headers: columns.map((column) => ({ id: column.id, content: column.header, className: column.className })),
      },
    ],
    rows: data.map((row, index) => {
      const id = rowId(row, index);
      return {
        id,
        selected: options.isSelected?.(row) ?? false,
        className: options.rowClassName?.(row),
        drawnFrom: { source: row, index, columns },
        cells: columns.map((column) => ({
          id: `${id}_${column.id}`,
          content: column.cell(row, index),
          className: column.className,
        })),
      };
    }),
  };
}

interface RowViewProps {
  row: DataTableRow;
  align: string | undefined;
}

function drawnAlike({ row: last, align: lastAlign }: RowViewProps, { row: next, align }: RowViewProps): boolean {
  if (lastAlign !== align || last.id !== next.id || last.selected !== next.selected) return false;
  if (last.className !== next.className) return false;
  const [a, b] = [last.drawnFrom, next.drawnFrom];
  // Columns are made anew whenever what their cells show changes (the language, a running delete).
  return a !== undefined && b !== undefined && a.source === b.source && a.index === b.index && a.columns === b.columns;
}

const DataTableRowView = memo(function DataTableRowView({ row, align }: RowViewProps) {
  return (
    <TableRow data-state={row.selected ? "selected" : undefined} className={row.className}>
      {row.cells.map((cell) => (
        <TableCell key={cell.id} className={mergeClasses(align, cell.className)}>
          {cell.content}
        </TableCell>
      ))}
    </TableRow>
  );
}, drawnAlike);

export interface DataTableProps {
  table: DataTableModel;
  columns: readonly { id: string }[];
  isLoading?: boolean;
  /** Why the rows could not be loaded; shown in place of "No Results Found" when there are no rows. */
  failure?: ReactNode;
  className?: string;
}

export function DataTable({ table, columns, isLoading = false, failure, className }: DataTableProps) {
  const { t } = useTranslation();
  const direction = directionOf(useLanguage());
  const align = direction === "rtl" ? "text-right" : undefined;
  const span = Math.max(columns.length, 1);

  let body: ReactNode;
  if (isLoading) {
    body = (
      <TableRow>
        <TableCell colSpan={span} className="h-24 text-center">
          {t("common.loading")}
        </TableCell>
      </TableRow>
    );
  } else if (table.rows.length > 0) {
    body = table.rows.map((row) => <DataTableRowView key={row.id} row={row} align={align} />);
  } else {
    // A list that failed to load is not an empty list: saying "No Results Found" would mislead.
    body = (
      <TableRow>
        <TableCell colSpan={span} className={mergeClasses("h-24 text-center", failure && "text-error-600")}>
          {failure ? <span role="alert">{failure}</span> : t("common.noResults")}
        </TableCell>
      </TableRow>
    );
  }

  return (
    <Card className={className}>
      <Table dir={direction}>
        <TableHeader>
          {table.headerGroups.map((group) => (
            <TableRow key={group.id}>
              {group.headers.map((header) => (
                <TableHead key={header.id} colSpan={header.colSpan} className={mergeClasses(align, header.className)}>
                  {header.content}
                </TableHead>
              ))}
            </TableRow>
          ))}
        </TableHeader>
        <TableBody>{body}</TableBody>
      </Table>
    </Card>
  );
}
