// @vitest-environment jsdom
// @own-page: replaces kit/notifications and accounts with vi.mock, which a module cache shared with other files would not see
import { act, screen, waitFor, within } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { envelope, page, refused, type Answer } from "../core/api/fakeService.testkit";
import {
  bodyRows,
  done,
  heldBack,
  listQueries,
  namesShown,
  resetAroundEachTest,
  type ListView,
  type Reply,
} from "../core/lists/listFixture.testkit";
import { changeLanguage } from "../kit/localization";
import { showErrorText, showErrorToast, showSuccessToast } from "../kit/notifications";
import type { EditEmergencyRoomDialogProps } from "./accounts";
import { refreshEmergencyRooms, room, rooms, ROOMS, showEmergencyRooms } from "./emergencyRoomFixture.testkit";
import { organizationKeys } from "./api";

vi.mock("../kit/notifications", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../kit/notifications")>()),
  showErrorToast: vi.fn(),
  showErrorText: vi.fn(),
  showSuccessToast: vi.fn(),
}));

// The account forms have their own tests; here only what the list hands them matters.
vi.mock("./accounts", () => ({
  CreateEmergencyRoomDialog: () => <button type="button">Create Emergency Room</button>,
  EditEmergencyRoomDialog: ({ room, open }: EditEmergencyRoomDialogProps) =>
    open ? <div role="dialog" aria-label="edit" data-room={JSON.stringify(room)} /> : null,
}));

resetAroundEachTest(showErrorToast, showErrorText, showSuccessToast);

const show = showEmergencyRooms;

const rowsShown = (userNames: string[]) => namesShown(userNames, 1);

describe("the accounts list loads its pages", () => {
  it("shows page 1 of the first answer with its columns and a summary", async () => {
    const shown = show(page(rooms(1, 10), 3, 25));
    expect(bodyRows()).toEqual([["Loading..."]]);
    expect(screen.queryByRole("button", { name: "Next page" })).toBeNull();
    await rowsShown(rooms(1, 10).map((r) => r.userName));
    expect(bodyRows()[0]).toEqual(["General", "er-1", "North", ""]);
    expect(screen.getAllByRole("columnheader").map((cell) => cell.textContent)).toEqual([
      "Name",
      "Username",
      "Hospital",
      "Actions",
    ]);
    expect(screen.getByText("Showing 1 to 10 of 25 items")).toBeInTheDocument();
    expect(listQueries(shown)).toEqual(["?page=1&limit=10"]);
  });

  type Steps = (user: ListView["user"]) => Promise<void>;
  const searchBox = () => screen.getByRole("textbox", { name: "Search emergency rooms..." });
  const goToPage3: Steps = async (user) => {
    await user.click(await screen.findByRole("button", { name: "Go to page 3" }));
    await screen.findByText("Showing 21 to 25 of 25 items");
  };

  // prettier-ignore
  it.each<[string, Answer[], Steps, string[]]>([
    [
      "two letters load for the first, then for both, each from page 1",
      [page(rooms(1, 10), 3, 25), page([], 0, 0), page([], 0, 0)],
      async (user) => user.type(searchBox(), "ab"),
      ["?page=1&limit=10", "?page=1&limit=10&userName=a", "?page=1&limit=10&userName=ab"],
    ],
    [
      "a search of spaces sends no userName, yet each text is its own entry",
      [page(rooms(1, 10), 3, 25), page(rooms(1, 10), 3, 25), page(rooms(1, 10), 3, 25)],
      async (user) => user.type(searchBox(), "  "),
      ["?page=1&limit=10", "?page=1&limit=10", "?page=1&limit=10"],
    ],
    [
      "typing on page 3 returns to page 1",
      [page(rooms(1, 10), 3, 25), page(rooms(21, 25), 3, 25), page(rooms(1, 10), 3, 25)],
      async (user) => {
        await goToPage3(user);
        await user.type(searchBox(), "e");
        await screen.findByText("Showing 1 to 10 of 25 items");
      },
      ["?page=1&limit=10", "?page=3&limit=10", "?page=1&limit=10&userName=e"],
    ],
    [
      "a padded search is sent trimmed",
      [page(rooms(1, 10), 3, 25), page([], 0, 0), page([], 0, 0), page([], 0, 0)],
      async (user) => user.type(searchBox(), " a "),
      ["?page=1&limit=10", "?page=1&limit=10", "?page=1&limit=10&userName=a", "?page=1&limit=10&userName=a"],
    ],
  ])("%s", async (_name, answers, steps, queries) => {
    const shown = show(...answers);
    await rowsShown(rooms(1, 10).map((r) => r.userName));
    await steps(shown.user);
    await waitFor(() => expect(listQueries(shown)).toEqual(queries));
  });

  it("hides the page buttons when the list has one page or none", async () => {
    const { user } = show(page(rooms(1, 3), 1, 3), page([], 0, 0));
    await rowsShown(["er-1", "er-2", "er-3"]);
    expect(screen.queryByRole("button", { name: "Next page" })).toBeNull();
    await user.type(screen.getByRole("textbox"), "z");
    await waitFor(() => expect(bodyRows()).toEqual([["No Results Found"]]));
    expect(screen.queryByRole("button", { name: "Next page" })).toBeNull();
  });
});

describe("the accounts list when a load fails", () => {
  it("says why on a failed first load, not that there are no results, and tells once per failed load", async () => {
    show(refused("Service is busy"), refused("Service is busy"));
    await waitFor(() => expect(screen.getByRole("alert")).toHaveTextContent("An error occurred: Service is busy"));
    expect(bodyRows()).toEqual([["An error occurred: Service is busy"]]);
    expect(screen.getByRole("alert").closest("td")).toHaveAttribute("colspan", "4");
    expect(screen.queryByText("No Results Found")).toBeNull();
    expect(screen.queryByRole("button", { name: "Next page" })).toBeNull();
    expect(vi.mocked(showErrorToast).mock.calls.length).toBe(2);
    expect(showErrorText).toHaveBeenCalledExactlyOnceWith("Error: Service is busy");
  });

  it("keeps the rows last loaded when a refresh fails, marked as not current", async () => {
    const shown = show(page(rooms(1, 2), 1, 2), refused("Service is busy"), refused("Service is busy"));
    await rowsShown(["er-1", "er-2"]);
    expect(screen.queryByRole("status")).toBeNull();
    await refreshEmergencyRooms(shown);
    await waitFor(() => expect(showErrorText).toHaveBeenCalledExactlyOnceWith("Error: Service is busy"));
    expect(listQueries(shown)).toHaveLength(3);
    expect(bodyRows().map((cells) => cells[1])).toEqual(["er-1", "er-2"]);
    expect(screen.getByRole("status")).toHaveTextContent("Not current: the list could not be refreshed");
    expect(screen.queryByRole("alert")).toBeNull();
  });
});

describe("the accounts list stays inside the list", () => {
  it("steps back to the last page when an answer ends before the current page, never saying 21 to 20 of 20", async () => {
    const shown = show(
      page(rooms(1, 10), 3, 21),
      page(rooms(21, 21), 3, 21),
      page([], 2, 20),
      page(rooms(11, 20), 2, 20),
    );
    shown.service.answer("DELETE", `${ROOMS}/21`, done({ id: 21 }));
    const { user } = shown;
    await user.click(await screen.findByRole("button", { name: "Go to page 3" }));
    await rowsShown(["er-21"]);

    // Every summary drawn while the list shrinks under the screen; none may start past its end.
    const summaries: string[] = [];
    const observer = new MutationObserver(() => {
      const summary = document.body.textContent?.match(/Showing (\d+) to (\d+) of \d+ items/);
      if (summary && Number(summary[1]) > Number(summary[2])) summaries.push(summary[0]);
    });
    observer.observe(document.body, { subtree: true, childList: true, characterData: true });
    await user.click(screen.getByRole("button", { name: "Delete emergency room er-21" }));
    await user.click(screen.getByRole("button", { name: "Delete emergency room" }));
    await rowsShown(rooms(11, 20).map((r) => r.userName));
    observer.disconnect();

    expect(listQueries(shown)).toEqual([
      "?page=1&limit=10",
      "?page=3&limit=10",
      "?page=3&limit=10",
      "?page=2&limit=10",
    ]);
    expect(screen.getByRole("button", { name: "Go to page 2" })).toHaveAttribute("aria-current", "page");
    expect(screen.getByText("Showing 11 to 20 of 20 items")).toBeInTheDocument();
    expect(summaries).toEqual([]);
  });
});

describe("deleting an account", () => {
  async function listWithTwoRooms() {
    const shown = show(page([room({ id: 7, userName: "er-north" }), room({ id: 8, userName: "er-south" })], 1, 2));
    await rowsShown(["er-north", "er-south"]);
    return shown;
  }

  it("asks first, naming the account and what goes with it, and deletes nothing on Cancel", async () => {
    const { user, service } = await listWithTwoRooms();
    await user.click(screen.getByRole("button", { name: "Delete emergency room er-north" }));
    const dialog = screen.getByRole("alertdialog", { name: "Delete this emergency room?" });
    expect(dialog).toHaveTextContent(/"er-north" will be deleted together with all its physicians and cases/);
    await user.click(within(dialog).getByRole("button", { name: "Cancel" }));
    await waitFor(() => expect(screen.queryByRole("alertdialog")).toBeNull());
    expect(service.seen.filter((request) => request.method === "DELETE")).toEqual([]);
  });

  // prettier-ignore
  it.each<[string, Reply, string[], number, string[], string]>([
    ["succeeds: one notice of success, the list reloads without the row, the focus on the next row", done({ id: 7 }), ["Emergency room deleted successfully"], 0, ["er-south"], "Edit emergency room er-south"],
    ["fails: only the call's own notice, no reload, the row stays and has the focus back", { status: 404 }, [], 1, ["er-north", "er-south"], "Delete emergency room er-north"],
  ])("when the delete %s", async (_name, answer, successes, callNotices, remaining, focused) => {
    const shown = await listWithTwoRooms();
    const { user, service, queryClient } = shown;
    // A deleted room must leave the dashboard's figures too.
    const dashboardEntry = organizationKeys.hospitalErReports("5", "ar");
    queryClient.setQueryData(dashboardEntry, envelope({ erReports: [] }));
    const held = heldBack(answer);
    service.answer("DELETE", `${ROOMS}/7`, held.answer);
    if (successes.length > 0) service.answer("GET", ROOMS, page([room({ id: 8, userName: "er-south" })], 1, 1));

    await user.click(screen.getByRole("button", { name: "Delete emergency room er-north" }));
    await user.dblClick(screen.getByRole("button", { name: "Delete emergency room" }));
    await waitFor(() => expect(screen.getByRole("button", { name: "Edit emergency room er-north" })).toBeDisabled());
    expect(screen.getByRole("button", { name: "Delete emergency room er-north" })).toBeDisabled();
    expect(screen.getByRole("button", { name: "Delete emergency room er-south" })).toBeEnabled();
    held.release();

    await rowsShown(remaining);
    await waitFor(() => expect(vi.mocked(showErrorToast).mock.calls.length).toBe(callNotices));
    if (remaining.includes("er-north")) {
      await waitFor(() => expect(screen.getByRole("button", { name: "Delete emergency room er-north" })).toBeEnabled());
    }
    expect(service.seen.filter((request) => request.method === "DELETE")).toHaveLength(1);
    expect(listQueries(shown)).toHaveLength(successes.length > 0 ? 2 : 1);
    expect(vi.mocked(showSuccessToast).mock.calls.map(([text]) => text)).toEqual(successes);
    expect(queryClient.getQueryState(dashboardEntry)?.isInvalidated).toBe(successes.length > 0);
    await waitFor(() => expect(screen.getByRole("button", { name: focused })).toHaveFocus());
  });

  it("leaves the focus in the search box when the only account found is deleted", async () => {
    const { user, service } = await listWithTwoRooms();
    service.answer("GET", ROOMS, page([room({ id: 7, userName: "er-north" })], 1, 1), page([], 1, 0));
    service.answer("DELETE", `${ROOMS}/7`, done({ id: 7 }));
    const search = screen.getByRole("textbox", { name: "Search emergency rooms..." });
    await user.type(search, "n");
    await rowsShown(["er-north"]);

    await user.click(screen.getByRole("button", { name: "Delete emergency room er-north" }));
    await user.click(screen.getByRole("button", { name: "Delete emergency room" }));

    await waitFor(() => expect(search).toHaveFocus());
    expect(bodyRows()).toEqual([["No Results Found"]]);
  });
});

describe("the accounts list's rows", () => {
  const mixed = [
    room({ id: 1, userName: "er-a", hospital: { en: "North", ar: "الشمال" } }),
    room({ id: 2, userName: "er-b", hospital: null }),
    room({ id: 3, userName: "er-c", hospital: { en: "East" }, type: { en: "Trauma" } }),
    room({ id: 4, userName: "er-d", type: {} }),
  ];

  it.each([
    [
      "en",
      [
        ["General", "er-a", "North"],
        ["General", "er-b", "N/A"],
        ["Trauma", "er-c", "East"],
        ["", "er-d", "N/A"],
      ],
    ],
    [
      "ar",
      [
        ["عامة", "er-a", "الشمال"],
        ["عامة", "er-b", "N/A"],
        ["", "er-c", "N/A"],
        ["", "er-d", "N/A"],
      ],
    ],
  ])(
    "show the type and hospital in %s, N/A for a missing hospital and nothing for a missing type",
    async (language, expected) => {
      await act(() => changeLanguage(language));
      show(page(mixed, 1, 4));
      await waitFor(() => expect(bodyRows().map((cells) => cells.slice(0, 3))).toEqual(expected));
    },
  );

  it("align right in Arabic and name their icon buttons in the interface language", async () => {
    await act(() => changeLanguage("ar"));
    show(page(mixed.slice(0, 1), 1, 1));
    const edit = await screen.findByRole("button", { name: "تعديل غرفة الطوارئ er-a" });
    expect(screen.getByRole("button", { name: "حذف غرفة الطوارئ er-a" })).toBeInTheDocument();
    expect(screen.getByRole("table")).toHaveAttribute("dir", "rtl");
    for (const cell of within(screen.getByRole("table")).getAllByRole("cell")) expect(cell).toHaveClass("text-right");
    expect(edit.closest("td")).toHaveClass("text-right");
  });

  it("hand the pencil's row to the edit dialog with its coordinates as numbers", async () => {
    const { user } = show(page([room({ id: 5, userName: "er-e", latitude: "24.7136" })], 1, 1));
    await user.click(await screen.findByRole("button", { name: "Edit emergency room er-e" }));
    const handed = JSON.parse(screen.getByRole("dialog", { name: "edit" }).getAttribute("data-room") ?? "{}");
    expect(handed).toMatchObject({ id: 5, standardTypeId: 1, hospitalId: 3, latitude: 24.7136, longitude: 46.6753 });
  });
});
