// @vitest-environment jsdom
// @own-page: replaces kit/notifications with vi.mock, which a module cache shared with other files would not see
import { screen, waitFor, within } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { page, refused, type Answer } from "../core/api/fakeService.testkit";
import { bodyRows, done, heldBack, namesShown, type ListView, type Reply } from "../core/lists/listFixture.testkit";
import { emergencyCase, poll, resetAroundEachTest, showCases } from "../emergency_room/patients/caseFixture.testkit";
import {
  physician,
  PHYSICIANS,
  refreshPhysicians,
  showPhysicians,
} from "../emergency_room/physicians/physicianFixture.testkit";
import { showErrorText, showErrorToast, showSuccessToast } from "../kit/notifications";
import { refreshEmergencyRooms, room, ROOMS, showEmergencyRooms } from "../organization/emergencyRoomFixture.testkit";

vi.mock("../kit/notifications", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../kit/notifications")>()),
  showErrorToast: vi.fn(),
  showErrorText: vi.fn(),
  showSuccessToast: vi.fn(),
}));

// The case list's reset also stops its refresh clock and ends its session; the other lists need neither.
resetAroundEachTest(showErrorToast, showErrorText, showSuccessToast);

/** One list screen as the shared behaviours see it. */
interface ListUnderTest {
  show: (...answers: Answer[]) => ListView;
  pageOf: (names: readonly string[]) => Answer;
  /** The cell that shows a record's name, and how it shows it. */
  nameColumn: number;
  shown: (name: string) => string;
  refresh: (view: ListView) => Promise<void> | void;
  path: string;
  editLabel: (shownName: string) => string;
  deleteLabel: (shownName: string) => string;
  confirmLabel: string;
  columns: number;
  failedPrefix: string;
  notCurrent: string;
  /** How the user is told the list failed to load. */
  failureNotice: string;
  /** Where the focus goes when a delete leaves the list empty. */
  emptied: () => HTMLElement;
}

const BUSY = "Service is busy";
// A record keeps its id on every page that shows it, as the service's records do.
const IDS: Record<string, number> = { Amal: 1, Badr: 2, Cara: 3 };
const records = <Shown,>(names: readonly string[], make: (id: number, name: string) => Shown) =>
  names.map((name) => make(IDS[name], name));

const LISTS: Record<string, ListUnderTest> = {
  physicians: {
    show: (...answers) => {
      const view = showPhysicians();
      view.service.answer("GET", PHYSICIANS, ...answers);
      return view;
    },
    pageOf: (names) => page(records(names, physician), 1, names.length),
    nameColumn: 0,
    shown: (name) => name,
    refresh: refreshPhysicians,
    path: PHYSICIANS,
    editLabel: (name) => `Edit physician ${name}`,
    deleteLabel: (name) => `Delete physician ${name}`,
    confirmLabel: "Delete physician",
    columns: 4,
    failedPrefix: "Failed to load physicians",
    notCurrent: "Not current: the list could not be refreshed",
    failureNotice: BUSY,
    emptied: () => screen.getByRole("textbox", { name: "Search physicians..." }),
  },
  "emergency rooms": {
    show: showEmergencyRooms,
    pageOf: (names) =>
      page(
        records(names, (id, userName) => room({ id, userName })),
        1,
        names.length,
      ),
    nameColumn: 1,
    shown: (name) => name,
    refresh: refreshEmergencyRooms,
    path: ROOMS,
    editLabel: (name) => `Edit emergency room ${name}`,
    deleteLabel: (name) => `Delete emergency room ${name}`,
    confirmLabel: "Delete emergency room",
    columns: 4,
    failedPrefix: "An error occurred",
    notCurrent: "Not current: the list could not be refreshed",
    failureNotice: `Error: ${BUSY}`,
    emptied: () => screen.getByRole("textbox", { name: "Search emergency rooms..." }),
  },
  cases: {
    show: showCases,
    pageOf: (names) => page(records(names, emergencyCase), 1, names.length),
    nameColumn: 0,
    shown: (name) => `${name} Haddad`,
    refresh: poll,
    path: "/api/emergency-room/emergency-cases",
    editLabel: (name) => `Edit case of ${name}`,
    deleteLabel: (name) => `Delete case of ${name}`,
    confirmLabel: "Delete case",
    columns: 9,
    failedPrefix: "An error occurred",
    notCurrent: "Not current: the cases could not be refreshed",
    failureNotice: `An error occurred: ${BUSY}`,
    emptied: () => screen.getByRole("heading", { name: "Patient Cases", level: 1 }),
  },
};

const EACH_LIST = Object.keys(LISTS);

async function rowsNamed(list: ListUnderTest, names: readonly string[]) {
  await namesShown(names.map(list.shown), list.nameColumn);
}

describe.each(EACH_LIST)("the %s list", (name) => {
  const list = LISTS[name];

  it("keeps the rows of a failed refresh marked as not current, says so once, and drops the mark on success", async () => {
    const view = list.show(list.pageOf(["Amal", "Badr"]), refused(BUSY), refused(BUSY), list.pageOf(["Amal", "Cara"]));
    await rowsNamed(list, ["Amal", "Badr"]);
    expect(screen.queryByRole("status")).toBeNull();

    await list.refresh(view);
    await waitFor(() => expect(screen.getByRole("status")).toHaveTextContent(list.notCurrent));
    expect(bodyRows().map((cells) => cells[list.nameColumn])).toEqual(["Amal", "Badr"].map(list.shown));
    expect(screen.queryByRole("alert")).toBeNull();

    await list.refresh(view);
    await rowsNamed(list, ["Amal", "Cara"]);
    expect(screen.queryByRole("status")).toBeNull();
    expect(showErrorText).toHaveBeenCalledExactlyOnceWith(list.failureNotice);
  });

  // prettier-ignore
  it.each<[string, Answer[], string[][], boolean]>([
    ["says why in one row across the columns when its first load fails", [refused(BUSY), refused(BUSY)],
      [[`${list.failedPrefix}: ${BUSY}`]], true],
    ["says No Results Found, and raises no alarm, when it is empty", [page([], 0, 0)], [["No Results Found"]], false],
  ])("%s", async (_case, answers, rows, failed) => {
    list.show(...answers);
    await waitFor(() => expect(bodyRows()).toEqual(rows));
    if (failed) expect(screen.getByRole("alert").closest("td")).toHaveAttribute("colspan", String(list.columns));
    else expect(screen.queryByRole("alert")).toBeNull();
    expect(screen.queryByText("No Results Found") === null).toBe(failed);
  });

  // prettier-ignore
  it.each<[string, string[], Reply, string[], () => HTMLElement]>([
    ["to the row that took a deleted row's place", ["Amal", "Badr"], done(), ["Badr"],
      () => screen.getByRole("button", { name: list.editLabel(list.shown("Badr")) })],
    ["to the list's own place when the delete leaves it empty", ["Amal"], done(), [], list.emptied],
    ["back to the row's delete button when the delete is refused", ["Amal", "Badr"], { status: 409 }, ["Amal", "Badr"],
      () => screen.getByRole("button", { name: list.deleteLabel(list.shown("Amal")) })],
  ])("moves the focus after a delete %s", async (_case, before, answer, after, expected) => {
    const view = list.show(list.pageOf(before));
    await rowsNamed(list, before);
    const deletion = heldBack(answer);
    view.service.answer("DELETE", `${list.path}/${IDS.Amal}`, deletion.answer);
    view.service.answer("GET", list.path, list.pageOf(after));

    await view.user.click(screen.getByRole("button", { name: list.deleteLabel(list.shown("Amal")) }));
    const asked = screen.getByRole("alertdialog");
    await view.user.click(within(asked).getByRole("button", { name: list.confirmLabel }));
    await waitFor(() => expect(screen.queryByRole("alertdialog")).toBeNull());
    deletion.release();

    await waitFor(() => expect(expected()).toHaveFocus());
    if (after.length > 0) await rowsNamed(list, after);
    else expect(bodyRows()).toEqual([["No Results Found"]]);
  });
});
