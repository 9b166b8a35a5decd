// @vitest-environment jsdom
import { act, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { changeLanguage } from "../localization";
import { BYTE_ORDER_MARK } from "./csv";
import { ExportControl } from "./ExportControl";
import type { FetchedPage } from "./fetchAllPages";
import type { ListExportPlan } from "./useListExport";

type HostWindow = Window & { __TEKRIN__?: { invoke: (command: string, args?: unknown) => Promise<unknown> } };

// A page the test lets through when it says so, to watch the progress between pages.
function gatedList(total: number) {
  const gates: ((page: FetchedPage<number>) => void)[] = [];
  const failures: ((error: Error) => void)[] = [];
  const fetchPage = (page: number, limit: number) =>
    new Promise<FetchedPage<number>>((resolve, reject) => {
      gates.push(() => {
        const first = (page - 1) * limit;
        const rows = Array.from({ length: Math.min(limit, total - first) }, (_, i) => first + i + 1);
        resolve({ rows, pagination: { total_pages: Math.ceil(total / limit), total_count: total } });
      });
      failures.push(reject);
    });
  const release = async (index: number) => {
    await waitFor(() => expect(gates.length).toBeGreaterThan(index));
    act(() => gates[index]({ rows: [] }));
  };
  const fail = async (index: number, message: string) => {
    await waitFor(() => expect(failures.length).toBeGreaterThan(index));
    act(() => failures[index](new Error(message)));
  };
  return { fetchPage, release, fail, asked: () => gates.length };
}

function planOf(fetchPage: ListExportPlan<number>["fetchPage"]): () => ListExportPlan<number> {
  return () => ({
    fileName: "cases_er-central_2026-12-18.csv",
    header: ["ID", "Name"],
    fetchPage,
    cells: (id) => [String(id), id === 1 ? "=1+1" : `Patient ${id}`],
  });
}

function hostBridge(answer: unknown) {
  const invoke = vi.fn(async () => answer);
  (window as HostWindow).__TEKRIN__ = { invoke };
  return invoke;
}

const exportButton = () => screen.getByRole("button", { name: "Export" });
const progressLine = () => document.querySelector("[data-export-progress]");

beforeAll(async () => {
  await changeLanguage("en");
});

afterEach(() => {
  delete (window as HostWindow).__TEKRIN__;
  vi.restoreAllMocks();
});

describe("the export control", () => {
  it("counts the records as the pages come in, then hands one CSV of all of them to the desktop program", async () => {
    const invoke = hostBridge({ outcome: "saved" });
    const list = gatedList(250);
    const user = userEvent.setup();
    render(<ExportControl plan={planOf(list.fetchPage)} />);

    await user.click(exportButton());
    expect(screen.getByRole("button", { name: "Cancel export" })).toHaveFocus();
    await list.release(0);
    await waitFor(() => expect(progressLine()).toHaveTextContent("Exporting 100 of 250…"));
    await list.release(1);
    await waitFor(() => expect(progressLine()).toHaveTextContent("Exporting 200 of 250…"));
    await list.release(2);

    await waitFor(() => expect(progressLine()).toHaveTextContent("Exported records: 250"));
    expect(exportButton()).toHaveFocus();
    expect(invoke).toHaveBeenCalledTimes(1);
    const [command, file] = invoke.mock.calls[0] as unknown as [
      string,
      { suggestedName: string; mimeType: string; text: string },
    ];
    expect(command).toBe("saveFile");
    expect(file.suggestedName).toBe("cases_er-central_2026-12-18.csv");
    expect(file.mimeType).toBe("text/csv");
    const lines = file.text.split("\r\n");
    expect(lines[0]).toBe(`${BYTE_ORDER_MARK}"ID","Name"`);
    expect(lines[1]).toBe(`"1","'=1+1"`);
    expect(lines).toHaveLength(252);
  });

  it("saves nothing and says so when cancelled between pages", async () => {
    const invoke = hostBridge({ outcome: "saved" });
    const list = gatedList(412);
    const user = userEvent.setup();
    render(<ExportControl plan={planOf(list.fetchPage)} />);

    await user.click(exportButton());
    await list.release(0);
    await waitFor(() => expect(progressLine()).toHaveTextContent("Exporting 100 of 412…"));
    await user.click(screen.getByRole("button", { name: "Cancel export" }));
    await list.release(1);

    expect(progressLine()).toHaveTextContent("Export cancelled; nothing was saved.");
    expect(exportButton()).toHaveFocus();
    expect(list.asked()).toBe(2);
    expect(invoke).not.toHaveBeenCalled();
  });

  it("says a failure part-way in words and saves nothing", async () => {
    const invoke = hostBridge({ outcome: "saved" });
    const list = gatedList(412);
    const user = userEvent.setup();
    render(<ExportControl plan={planOf(list.fetchPage)} />);

    await user.click(exportButton());
    await list.release(0);
    await list.fail(1, "Failed to fetch emergency cases");

    expect(await screen.findByRole("alert")).toHaveTextContent(
      "Export failed: Failed to fetch emergency cases. Nothing was saved.",
    );
    expect(invoke).not.toHaveBeenCalled();
  });

  it("says nothing was saved when the user closes the save dialog", async () => {
    hostBridge({ outcome: "cancelled" });
    const list = gatedList(3);
    const user = userEvent.setup();
    render(<ExportControl plan={planOf(list.fetchPage)} />);
    await user.click(exportButton());
    await list.release(0);
    await waitFor(() => expect(progressLine()).toHaveTextContent("Export cancelled; nothing was saved."));
  });

  it("shows the desktop program's refusal in its words", async () => {
    const invoke = vi.fn(async () => {
      throw new Error("saving the file failed: cannot write /x.csv: Permission denied");
    });
    (window as HostWindow).__TEKRIN__ = { invoke };
    const list = gatedList(3);
    const user = userEvent.setup();
    render(<ExportControl plan={planOf(list.fetchPage)} />);
    await user.click(exportButton());
    await list.release(0);
    expect(await screen.findByRole("alert")).toHaveTextContent(
      "Export failed: saving the file failed: cannot write /x.csv: Permission denied. Nothing was saved.",
    );
  });

  it("in a browser downloads the file through a link named for the list", async () => {
    const clicked: { download: string; href: string }[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
      clicked.push({ download: this.download, href: this.href });
    });
    const blobs: Blob[] = [];
    vi.spyOn(URL, "createObjectURL").mockImplementation((blob) => {
      blobs.push(blob as Blob);
      return "blob:export";
    });
    vi.spyOn(URL, "revokeObjectURL").mockImplementation(() => undefined);
    const list = gatedList(2);
    const user = userEvent.setup();
    render(<ExportControl plan={planOf(list.fetchPage)} />);

    await user.click(exportButton());
    await list.release(0);
    await waitFor(() => expect(progressLine()).toHaveTextContent("Exported records: 2"));
    expect(clicked).toEqual([{ download: "cases_er-central_2026-12-18.csv", href: "blob:export" }]);
    expect(blobs[0].type).toBe("text/csv;charset=utf-8");
    expect(new Uint8Array(await blobs[0].arrayBuffer()).slice(0, 3)).toEqual(new Uint8Array([0xef, 0xbb, 0xbf]));
    expect(document.querySelector("a[download]")).toBeNull();
  });

  it("speaks Arabic in Arabic", async () => {
    await act(() => changeLanguage("ar"));
    hostBridge({ outcome: "saved" });
    const list = gatedList(150);
    const user = userEvent.setup();
    render(<ExportControl plan={planOf(list.fetchPage)} />);
    await user.click(screen.getByRole("button", { name: "تصدير" }));
    await list.release(0);
    await waitFor(() => expect(progressLine()).toHaveTextContent("جارٍ تصدير 100 من 150…"));
    expect(screen.getByRole("button", { name: "إلغاء التصدير" })).toBeInTheDocument();
    await act(() => changeLanguage("en"));
  });
});
