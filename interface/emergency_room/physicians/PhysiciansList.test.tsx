// @vitest-environment jsdom
// @own-page: replaces kit/notifications with vi.mock, which a module cache shared with other files would not see
import { act, screen, waitFor, within } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { page, refused, type Answer } from "../../core/api/fakeService.testkit";
import { changeLanguage } from "../../kit/localization";
import { showErrorText, showErrorToast, showSuccessToast } from "../../kit/notifications";
import {
  bodyRows,
  done,
  heldBack,
  listQueries,
  namesShown,
  resetAroundEachTest,
  writes,
  type ListView,
  type Reply,
} from "../../core/lists/listFixture.testkit";
import {
  fillOtherEntries,
  physician,
  physicians,
  PHYSICIANS,
  refreshPhysicians,
  showPhysicians,
  staleEntries,
} from "./physicianFixture.testkit";

vi.mock("../../kit/notifications", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../../kit/notifications")>()),
  showErrorToast: vi.fn(),
  showErrorText: vi.fn(),
  showSuccessToast: vi.fn(),
}));

resetAroundEachTest(showErrorToast, showErrorText, showSuccessToast);

function show(...answers: Answer[]) {
  const view = showPhysicians();
  view.service.answer("GET", PHYSICIANS, ...answers);
  return view;
}

const searchBox = () => screen.getByRole("textbox", { name: "Search physicians..." });

describe("the physicians list loads its pages", () => {
  it("shows the first page with its columns, a summary and the page buttons", async () => {
    const shown = show(page(physicians(1, 10), 3, 25));
    expect(bodyRows()).toEqual([["Loading..."]]);
    await namesShown(physicians(1, 10).map((p) => p.drName));
    expect(screen.getByRole("heading", { name: "Physicians Management" })).toBeInTheDocument();
    expect(screen.getAllByRole("columnheader").map((cell) => cell.textContent)).toEqual([
      "Doctor Name",
      "Specialty",
      "Hospital",
      "Actions",
    ]);
    expect(bodyRows()[0]).toEqual(["Dr. 1", "Cardiology", "Central Hospital", ""]);
    expect(screen.getByText("Showing 1 to 10 of 25 items")).toBeInTheDocument();
    expect(listQueries(shown)).toEqual(["?page=1&limit=10"]);
  });

  type Steps = (view: ListView) => Promise<void>;
  const goToPage3: Steps = async ({ user }) => {
    await user.click(await screen.findByRole("button", { name: "Go to page 3" }));
    await screen.findByText("Showing 21 to 25 of 25 items");
  };

  // prettier-ignore
  it.each<[string, Answer[], Steps, string[]]>([
    [
      "a name typed letter by letter loads for each letter, lower-cased, from page 1",
      [page(physicians(1, 10), 3, 25), page([], 0, 0), page([], 0, 0)],
      async ({ user }) => user.type(searchBox(), "Ab"),
      ["?page=1&limit=10", "?page=1&limit=10&drName=a", "?page=1&limit=10&drName=ab"],
    ],
    [
      "a search of spaces lists every physician",
      [page(physicians(1, 10), 3, 25), page(physicians(1, 10), 3, 25), page(physicians(1, 10), 3, 25)],
      async ({ user }) => user.type(searchBox(), "  "),
      ["?page=1&limit=10", "?page=1&limit=10", "?page=1&limit=10"],
    ],
    [
      "a search typed on page 3 starts again from page 1",
      [page(physicians(1, 10), 3, 25), page(physicians(21, 25), 3, 25), page(physicians(1, 10), 3, 25)],
      async (shown) => {
        await goToPage3(shown);
        await shown.user.type(searchBox(), "d");
        await screen.findByText("Showing 1 to 10 of 25 items");
        expect(screen.getByRole("button", { name: "Go to page 1" })).toHaveAttribute("aria-current", "page");
      },
      ["?page=1&limit=10", "?page=3&limit=10", "?page=1&limit=10&drName=d"],
    ],
    [
      "a padded search is sent trimmed",
      [page(physicians(1, 10), 3, 25), page([], 0, 0), page([], 0, 0), page([], 0, 0)],
      async ({ user }) => user.type(searchBox(), " a "),
      ["?page=1&limit=10", "?page=1&limit=10", "?page=1&limit=10&drName=a", "?page=1&limit=10&drName=a"],
    ],
  ])("%s", async (_name, answers, steps, queries) => {
    const shown = show(...answers);
    await namesShown(physicians(1, 10).map((p) => p.drName));
    await steps(shown);
    await waitFor(() => expect(listQueries(shown)).toEqual(queries));
  });

  it("draws no page buttons for a single page, and says No Results Found for an empty search", async () => {
    const shown = show(page(physicians(1, 3), 1, 3), page([], 0, 0));
    await namesShown(["Dr. 1", "Dr. 2", "Dr. 3"]);
    expect(screen.queryByRole("button", { name: "Next page" })).toBeNull();
    await shown.user.type(searchBox(), "z");
    await waitFor(() => expect(bodyRows()).toEqual([["No Results Found"]]));
    expect(screen.queryByRole("alert")).toBeNull();
  });
});

describe("the physicians list when a load fails", () => {
  it("says why on a failed first load, not that there are no results, with one notice of its own", async () => {
    show(refused("Service is busy"), refused("Service is busy"));
    await waitFor(() =>
      expect(screen.getByRole("alert")).toHaveTextContent("Failed to load physicians: Service is busy"),
    );
    expect(bodyRows()).toEqual([["Failed to load physicians: Service is busy"]]);
    expect(screen.getByRole("alert").closest("td")).toHaveAttribute("colspan", "4");
    expect(screen.queryByText("No Results Found")).toBeNull();
    expect(vi.mocked(showErrorToast).mock.calls.map(([error]) => error)).toEqual([
      expect.objectContaining({ message: "Service is busy" }),
      expect.objectContaining({ message: "Service is busy" }),
    ]);
    expect(showErrorText).toHaveBeenCalledExactlyOnceWith("Service is busy");
  });

  it("keeps the rows last loaded when a refresh fails, marked as not current until a refresh succeeds", async () => {
    const shown = show(
      page(physicians(1, 2), 1, 2),
      refused("Service is busy"),
      refused("Service is busy"),
      page(physicians(1, 3), 1, 3),
    );
    await namesShown(["Dr. 1", "Dr. 2"]);
    expect(screen.queryByRole("status")).toBeNull();

    await refreshPhysicians(shown);
    await waitFor(() => expect(showErrorText).toHaveBeenCalledExactlyOnceWith("Service is busy"));
    expect(bodyRows().map((cells) => cells[0])).toEqual(["Dr. 1", "Dr. 2"]);
    expect(screen.getByRole("status")).toHaveTextContent("Not current: the list could not be refreshed");
    expect(screen.queryByRole("alert")).toBeNull();

    await refreshPhysicians(shown);
    await namesShown(["Dr. 1", "Dr. 2", "Dr. 3"]);
    expect(screen.queryByRole("status")).toBeNull();
    expect(listQueries(shown)).toHaveLength(4);
  });
});

describe("the physicians list stays inside the list", () => {
  it("steps back to the last page when the last row of the last page is deleted", async () => {
    const shown = show(
      page(physicians(1, 10), 3, 21),
      page(physicians(21, 21), 3, 21),
      page([], 2, 20),
      page(physicians(11, 20), 2, 20),
    );
    shown.service.answer("DELETE", `${PHYSICIANS}/21`, done({ id: 21 }));
    await shown.user.click(await screen.findByRole("button", { name: "Go to page 3" }));
    await namesShown(["Dr. 21"]);

    // Every summary drawn while the list shrinks under the screen; none may start past its end.
    const impossible: string[] = [];
    const observer = new MutationObserver(() => {
      const summary = document.body.textContent?.match(/Showing (\d+) to (\d+) of \d+ items/);
      if (summary && Number(summary[1]) > Number(summary[2])) impossible.push(summary[0]);
    });
    observer.observe(document.body, { subtree: true, childList: true, characterData: true });
    await shown.user.click(screen.getByRole("button", { name: "Delete physician Dr. 21" }));
    await shown.user.click(screen.getByRole("button", { name: "Delete physician" }));
    await namesShown(physicians(11, 20).map((p) => p.drName));
    observer.disconnect();

    expect(listQueries(shown)).toEqual([
      "?page=1&limit=10",
      "?page=3&limit=10",
      "?page=3&limit=10",
      "?page=2&limit=10",
    ]);
    expect(screen.getByRole("button", { name: "Go to page 2" })).toHaveAttribute("aria-current", "page");
    expect(impossible).toEqual([]);
  });
});

describe("deleting a physician", () => {
  async function listWithTwo() {
    const shown = show(page([physician(7, "Dr. Salem"), physician(8, "Dr. Huda")], 1, 2));
    fillOtherEntries(shown);
    await namesShown(["Dr. Salem", "Dr. Huda"]);
    return shown;
  }

  it("asks first, naming the physician, and deletes nothing on Cancel", async () => {
    const shown = await listWithTwo();
    await shown.user.click(screen.getByRole("button", { name: "Delete physician Dr. Salem" }));
    const dialog = screen.getByRole("alertdialog", { name: "Delete this physician?" });
    expect(dialog).toHaveTextContent('The physician "Dr. Salem" will be deleted');
    await shown.user.click(within(dialog).getByRole("button", { name: "Cancel" }));
    await waitFor(() => expect(screen.queryByRole("alertdialog")).toBeNull());
    expect(writes(shown, "DELETE")).toEqual([]);
  });

  // prettier-ignore
  it.each<[string, Reply, string[], number, string[], string[], string]>([
    [
      "succeeds: its notice, the list reloaded without the row, the choices emptied and the figures marked stale, the focus on the next row",
      done({ id: 7 }), ["Physician deleted successfully"], 0, ["Dr. Huda"],
      ["another page of physicians", "the case dialog's physicians, emptied", "the physician report"], "Edit physician Dr. Huda",
    ],
    ["fails: only the call's own notice, nothing reloaded, the row stays and has the focus back", { status: 404 }, [], 1,
      ["Dr. Salem", "Dr. Huda"], [], "Delete physician Dr. Salem"],
  ])("when the delete %s", async (_name, answer, successes, callNotices, remaining, stale, focused) => {
    const shown = await listWithTwo();
    const held = heldBack(answer);
    shown.service.answer("DELETE", `${PHYSICIANS}/7`, held.answer);
    if (successes.length > 0) shown.service.answer("GET", PHYSICIANS, page([physician(8, "Dr. Huda")], 1, 1));

    await shown.user.click(screen.getByRole("button", { name: "Delete physician Dr. Salem" }));
    await shown.user.dblClick(screen.getByRole("button", { name: "Delete physician" }));
    await waitFor(() => expect(screen.getByRole("button", { name: "Edit physician Dr. Salem" })).toBeDisabled());
    expect(screen.getByRole("button", { name: "Delete physician Dr. Salem" })).toBeDisabled();
    expect(screen.getByRole("button", { name: "Delete physician Dr. Huda" })).toBeEnabled();
    held.release();

    await namesShown(remaining);
    await waitFor(() => expect(vi.mocked(showErrorToast).mock.calls.length).toBe(callNotices));
    if (remaining.includes("Dr. Salem")) {
      await waitFor(() => expect(screen.getByRole("button", { name: "Delete physician Dr. Salem" })).toBeEnabled());
    }
    expect(writes(shown, "DELETE")).toEqual([{ path: `${PHYSICIANS}/7`, body: undefined }]);
    expect(listQueries(shown)).toHaveLength(successes.length > 0 ? 2 : 1);
    expect(vi.mocked(showSuccessToast).mock.calls.map(([text]) => text)).toEqual(successes);
    expect(staleEntries(shown)).toEqual(stale);
    await waitFor(() => expect(screen.getByRole("button", { name: focused })).toHaveFocus());
  });

  it("leaves the focus in the search box when the physician searched for is deleted", async () => {
    const shown = await listWithTwo();
    shown.service.answer("GET", PHYSICIANS, page([physician(7, "Dr. Salem")], 1, 1), page([], 1, 0));
    shown.service.answer("DELETE", `${PHYSICIANS}/7`, done({ id: 7 }));
    await shown.user.type(searchBox(), "S");
    await namesShown(["Dr. Salem"]);

    await shown.user.click(screen.getByRole("button", { name: "Delete physician Dr. Salem" }));
    await shown.user.click(screen.getByRole("button", { name: "Delete physician" }));

    await waitFor(() => expect(searchBox()).toHaveFocus());
    expect(bodyRows()).toEqual([["No Results Found"]]);
  });
});

describe("the physicians list's rows", () => {
  const mixed = [
    physician(1, "Dr. Amal"),
    physician(2, "Dr. Badr", { hospitalId: null, hospital: null }),
    physician(3, "Dr. Dana", { hospitalId: 3, hospital: { translations: [{ language: "en", name: "East Clinic" }] } }),
  ];

  it.each([
    [
      "en",
      [
        ["Dr. Amal", "Central Hospital"],
        ["Dr. Badr", "N/A"],
        ["Dr. Dana", "East Clinic"],
      ],
    ],
    [
      "ar",
      [
        ["Dr. Amal", "المستشفى المركزي"],
        ["Dr. Badr", "N/A"],
        ["Dr. Dana", "N/A"],
      ],
    ],
  ])("show the hospital in %s, and N/A when there is none in that language", async (language, expected) => {
    await act(() => changeLanguage(language));
    show(page(mixed, 1, 3));
    await waitFor(() => expect(bodyRows().map((cells) => [cells[0], cells[2]])).toEqual(expected));
  });

  it("align right in Arabic and name their icon buttons in Arabic with the physician's name", async () => {
    await act(() => changeLanguage("ar"));
    show(page(mixed.slice(0, 1), 1, 1));
    const edit = await screen.findByRole("button", { name: "تعديل الطبيب Dr. Amal" });
    expect(screen.getByRole("button", { name: "حذف الطبيب Dr. Amal" })).toBeInTheDocument();
    expect(screen.getByRole("table")).toHaveAttribute("dir", "rtl");
    expect(edit.closest("td")).toHaveClass("text-right");
    expect(screen.getByRole("columnheader", { name: "اسم الطبيب" })).toHaveClass("text-right");
  });
});
