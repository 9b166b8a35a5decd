// @vitest-environment jsdom
import { act, render, screen, within } from "@testing-library/react";
import { beforeEach, describe, expect, it } from "vitest";
import { changeLanguage } from "../localization";
import { buildTableModel, DataTable, type DataTableColumn } from "./DataTable";
import { Table, TableBody, TableHead, TableHeader, TableRow } from "./Table";

interface Physician {
  id: string;
  name: string;
  phone: string;
}

const columns: DataTableColumn<Physician>[] = [
  { id: "name", header: "Name", cell: (row) => row.name },
  { id: "phone", header: "Phone", cell: (row) => row.phone },
  { id: "index", header: "#", cell: (_row, index) => index + 1 },
];

const physicians: Physician[] = [
  { id: "p1", name: "Huda Saleh", phone: "0911" },
  { id: "p2", name: "Omar Idris", phone: "0922" },
];

function bodyRows() {
  const [, body] = screen.getAllByRole("rowgroup");
  return within(body).getAllByRole("row");
}

describe("DataTable", () => {
  beforeEach(async () => {
    await act(() => changeLanguage("en"));
  });

  it.each<[string, Physician[], boolean, string | undefined, string[]]>([
    ["loading wins over rows", physicians, true, undefined, ["Loading..."]],
    ["loading with no rows", [], true, undefined, ["Loading..."]],
    ["rows when not loading", physicians, false, undefined, ["Huda Saleh09111", "Omar Idris09222"]],
    ["no rows", [], false, undefined, ["No Results Found"]],
    ["a failure with no rows, in place of the no-results row", [], false, "Failed: offline", ["Failed: offline"]],
    ["rows kept over a failure", physicians, false, "Failed: offline", ["Huda Saleh09111", "Omar Idris09222"]],
    ["loading wins over a failure", [], true, "Failed: offline", ["Loading..."]],
  ])("%s", (_name, data, isLoading, failure, expected) => {
    render(
      <DataTable
        table={buildTableModel(data, columns, { rowId: (row) => row.id })}
        columns={columns}
        isLoading={isLoading}
        failure={failure}
      />,
    );
    const rows = bodyRows();
    expect(rows.map((row) => row.textContent)).toEqual(expected);
    if (rows[0].children.length === 1) {
      expect(rows[0].children[0]).toHaveAttribute("colspan", String(columns.length));
    }
  });

  it("marks selected rows", () => {
    const table = buildTableModel(physicians, columns, { isSelected: (row) => row.id === "p2" });
    render(<DataTable table={table} columns={columns} />);
    expect(bodyRows().map((row) => row.getAttribute("data-state"))).toEqual([null, "selected"]);
  });

  it("in Arabic runs right to left with header and body cells aligned right; a bare head stays left", async () => {
    await act(() => changeLanguage("ar"));
    render(
      <>
        <DataTable table={buildTableModel(physicians, columns)} columns={columns} />
        <Table>
          <TableHeader>
            <TableRow>
              <TableHead>bare</TableHead>
            </TableRow>
          </TableHeader>
          <TableBody />
        </Table>
      </>,
    );
    const [dataTable] = screen.getAllByRole("table");
    expect(dataTable).toHaveAttribute("dir", "rtl");
    for (const cell of within(dataTable).getAllByRole("columnheader")) expect(cell).toHaveClass("text-right");
    for (const cell of within(dataTable).getAllByRole("cell")) expect(cell).toHaveClass("text-right");
    expect(screen.getByRole("columnheader", { name: "bare" })).toHaveClass("text-left");
    expect(screen.getByRole("columnheader", { name: "bare" })).not.toHaveClass("text-right");
  });

  it("shows its texts in Arabic and in English aligns by the default", async () => {
    await act(() => changeLanguage("ar"));
    const { rerender } = render(<DataTable table={buildTableModel([], columns)} columns={columns} isLoading />);
    expect(bodyRows()[0]).toHaveTextContent("جاري التحميل...");
    await act(() => changeLanguage("en"));
    rerender(<DataTable table={buildTableModel(physicians, columns)} columns={columns} />);
    expect(screen.getByRole("table")).toHaveAttribute("dir", "ltr");
    expect(screen.getByRole("columnheader", { name: "Name" })).not.toHaveClass("text-right");
  });

  describe("redrawing after a refresh", () => {
    // Each drawing of a row's cell counts itself, so the test sees which rows were drawn again.
    let drawn: string[] = [];
    function Counted({ id, text }: { id: string; text: string }) {
      drawn.push(id);
      return <>{text}</>;
    }
    const countedColumns: DataTableColumn<Physician>[] = [
      { id: "name", header: "Name", cell: (row) => <Counted id={row.id} text={row.name} /> },
    ];

    function draw(data: Physician[], cols = countedColumns) {
      return <DataTable table={buildTableModel(data, cols, { rowId: (row) => row.id })} columns={cols} />;
    }

    beforeEach(() => {
      drawn = [];
    });

    it("draws again only the rows whose record, place or columns changed", () => {
      const [huda, omar] = physicians;
      const { rerender } = render(draw([huda, omar]));
      drawn = [];

      rerender(draw([huda, { ...omar, phone: "0933" }]));
      expect(drawn).toEqual(["p2"]);

      drawn = [];
      const salma = { id: "p3", name: "Salma Nour", phone: "0944" };
      rerender(draw([salma, huda, { ...omar, phone: "0933" }]));
      // A new row on top moves the others: each one is drawn in its new place.
      expect(drawn).toEqual(["p3", "p1", "p2"]);

      drawn = [];
      const renamed: DataTableColumn<Physician>[] = [
        { id: "name", header: "Name", cell: (row) => <Counted id={row.id} text={row.name.toUpperCase()} /> },
      ];
      const rows = [salma, huda];
      rerender(draw(rows, renamed));
      expect(drawn).toEqual(["p3", "p1"]);
      expect(bodyRows().map((row) => row.textContent)).toEqual(["SALMA NOUR", "HUDA SALEH"]);
    });
  });
});
