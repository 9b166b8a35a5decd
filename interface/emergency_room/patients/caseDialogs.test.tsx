// @vitest-environment jsdom
// @own-page: replaces kit/notifications with vi.mock, which a module cache shared with other files would not see
import { act, screen, waitFor, within } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { page, refused, type Answer } from "../../core/api/fakeService.testkit";
import { changeLanguage } from "../../kit/localization";
import { showErrorText, showErrorToast, showSuccessToast } from "../../kit/notifications";
import { emergencyRoomKeys, invalidateAfter, type EmergencyCase } from "../api";

import {
  bodyRows,
  done,
  heldBack,
  listQueries,
  namesShown,
  writes,
  type ListView,
  type Reply,
} from "../../core/lists/listFixture.testkit";
import {
  CASES,
  emergencyCase,
  poll,
  resetAroundEachTest,
  showCases,
  SPECIALIST_LIST,
  SPECIALISTS,
} from "./caseFixture.testkit";

vi.mock("../../kit/notifications", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../../kit/notifications")>()),
  showErrorToast: vi.fn(),
  showErrorText: vi.fn(),
  showSuccessToast: vi.fn(),
}));

resetAroundEachTest(showErrorToast, showErrorText, showSuccessToast);

const AMAL = emergencyCase(7, "Amal");
const BADR = emergencyCase(8, "Badr", {
  status: "AWAITING_RESPONSE",
  specialistId: null,
  specialist: null,
  queueNumber: null,
});
const NEW_ARRIVAL = emergencyCase(30, "Yara", { status: "AWAITING_RESPONSE", specialistId: null, queueNumber: null });

const STATUS_REFUSAL =
  "Invalid enum value. Expected 'CANCELLED' | 'REJECTED' | 'ADMITTED' | 'WAITING_INSIDE' | 'WAITING_OUTSIDE', received 'AWAITING_RESPONSE'";

// Entries a change may mark stale; the list on screen reloads instead, so it is counted by its requests.
const OTHER_ENTRIES = {
  "another page of cases": emergencyRoomKeys.emergencyCases(4, 10, "all", "all"),
  "the general report": emergencyRoomKeys.generalReport(),
  "the patient report": emergencyRoomKeys.patientReport(),
  "the physician report": emergencyRoomKeys.physicianReport(),
};

async function listOf(rows: EmergencyCase[], ...later: Answer[]) {
  const view = showCases(page(rows, 1, rows.length), ...later);
  for (const key of Object.values(OTHER_ENTRIES)) view.queryClient.setQueryData(key, { rows: [] });
  await namesShown(rows.map((row) => `${row.patient?.translations[0].firstName} Haddad`));
  return view;
}

function staleEntries(shown: ListView) {
  return Object.entries(OTHER_ENTRIES)
    .filter(([, key]) => shown.queryClient.getQueryState(key)?.isInvalidated)
    .map(([name]) => name);
}

const dialog = () => screen.getByRole("dialog");
const combobox = (label: string) => within(dialog()).getByRole("combobox", { name: label });
const queueField = () => within(dialog()).getByLabelText("Queue Number") as HTMLInputElement;

async function openEdit(shown: ListView, name: string, specialists: Answer = done(SPECIALIST_LIST)) {
  shown.service.answer("GET", SPECIALISTS, specialists);
  await shown.user.click(screen.getByRole("button", { name: `Edit case of ${name}` }));
  await screen.findByRole("dialog", { name: "Edit Patient Case" });
  await within(dialog()).findByRole("combobox", { name: "Case Status" });
}

async function choose(shown: ListView, label: string, option: string) {
  await shown.user.click(combobox(label));
  await shown.user.click(await screen.findByRole("option", { name: option }));
}

async function typeQueueNumber(shown: ListView, text: string) {
  await shown.user.clear(queueField());
  if (text) await shown.user.type(queueField(), text);
}

const submit = (shown: ListView) => shown.user.click(within(dialog()).getByRole("button", { name: "Update Case" }));

describe("the case dialog opens", () => {
  it("loads the physicians only when it opens, says Loading... meanwhile, then starts from the case", async () => {
    const shown = await listOf([AMAL]);
    expect(shown.service.requestsTo(SPECIALISTS)).toEqual([]);
    const specialists = heldBack(done(SPECIALIST_LIST));
    shown.service.answer("GET", SPECIALISTS, specialists.answer);
    await shown.user.click(screen.getByRole("button", { name: "Edit case of Amal Haddad" }));
    expect(await screen.findByRole("dialog", { name: "Edit Patient Case" })).toHaveTextContent("Loading...");
    specialists.release();

    expect(await within(dialog()).findByRole("combobox", { name: "Assigned Physician" })).toHaveTextContent(
      "Dr. Salem - Cardiology",
    );
    expect(combobox("Case Status")).toHaveTextContent("Waiting Inside");
    expect(queueField().value).toBe("3");
    await shown.user.click(combobox("Assigned Physician"));
    expect((await screen.findAllByRole("option")).map((option) => option.textContent)).toEqual([
      "Dr. Salem - Cardiology",
      "Dr. Huda - Neurology",
    ]);
    await shown.user.keyboard("{Escape}");
    await shown.user.click(combobox("Case Status"));
    expect((await screen.findAllByRole("option")).map((option) => option.textContent)).toEqual([
      "Cancelled",
      "Rejected",
      "Admitted",
      "Waiting Inside",
      "Waiting Outside",
    ]);
  });

  it("shows an awaiting case with no physician or number as empty choices, and an empty physician list when they fail to load", async () => {
    const shown = await listOf([BADR]);
    await openEdit(shown, "Badr Haddad", refused("Service is busy"));
    expect(combobox("Assigned Physician")).toHaveTextContent("Select a physician");
    expect(combobox("Case Status")).toHaveTextContent("Select status");
    expect(queueField().value).toBe("");
    await shown.user.click(combobox("Assigned Physician"));
    expect(screen.queryAllByRole("option")).toEqual([]);
  });

  it("never offers the names of before a physician changed, while the fresh ones load", async () => {
    const shown = await listOf([AMAL]);
    await openEdit(shown, "Amal Haddad");
    await shown.user.keyboard("{Escape}");
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    // Dr. Salem is deleted on the physicians screen; the names come back slowly.
    await act(() => invalidateAfter(shown.queryClient, "physicianDeleted"));
    const fresh = heldBack(done([SPECIALIST_LIST[1]]));
    shown.service.answer("GET", SPECIALISTS, fresh.answer);
    await shown.user.click(screen.getByRole("button", { name: "Edit case of Amal Haddad" }));
    expect(await screen.findByRole("dialog", { name: "Edit Patient Case" })).toHaveTextContent("Loading...");
    expect(within(dialog()).queryByRole("combobox", { name: "Assigned Physician" })).toBeNull();
    fresh.release();

    await shown.user.click(await within(dialog()).findByRole("combobox", { name: "Assigned Physician" }));
    expect((await screen.findAllByRole("option")).map((option) => option.textContent)).toEqual([
      "Dr. Huda - Neurology",
    ]);
    expect(shown.service.requestsTo(SPECIALISTS)).toHaveLength(2);
  });

  it("is laid out right to left in Arabic", async () => {
    await act(() => changeLanguage("ar"));
    const shown = showCases(page([AMAL], 1, 1));
    shown.service.answer("GET", SPECIALISTS, done(SPECIALIST_LIST));
    await shown.user.click(await screen.findByRole("button", { name: "تعديل حالة Amal-ar حداد" }));
    const opened = await screen.findByRole("dialog", { name: "تعديل حالة المريض" });
    expect(opened).toHaveAttribute("dir", "rtl");
    expect(await within(opened).findByRole("button", { name: "تحديث الحالة" })).toBeInTheDocument();
  });
});

describe("updating a case", () => {
  // prettier-ignore
  it.each<[string, EmergencyCase, (shown: ListView) => Promise<void>, unknown]>([
    ["an awaiting case with nothing else set to Rejected sends only the status", BADR,
      (shown) => choose(shown, "Case Status", "Rejected"), { status: "REJECTED" }],
    ["a queue number given alone sends only the number", AMAL,
      (shown) => typeQueueNumber(shown, "9"), { queueNumber: 9 }],
    ["another physician sends only the physician, as a number", AMAL,
      (shown) => choose(shown, "Assigned Physician", "Dr. Huda - Neurology"), { specialistId: 5 }],
    ["a physician, a status and a first queue number for an awaiting case are all sent", BADR,
      async (shown) => {
        await choose(shown, "Assigned Physician", "Dr. Salem - Cardiology");
        await choose(shown, "Case Status", "Admitted");
        await typeQueueNumber(shown, "12");
      }, { specialistId: 4, status: "ADMITTED", queueNumber: 12 }],
  ])("%s", async (_name, opened, edit, body) => {
    const shown = await listOf([opened], page([opened], 1, 1));
    await openEdit(shown, `${opened.patient?.translations[0].firstName} Haddad`);
    await edit(shown);
    shown.service.answer("PATCH", `${CASES}/${opened.id}`, done({ id: opened.id }));
    await submit(shown);
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    expect(writes(shown, "PATCH")).toEqual([{ path: `${CASES}/${opened.id}`, body }]);
  });

  it("says Updating... while the update runs, then says so, closes, reloads the list and marks the reports stale", async () => {
    const shown = await listOf([AMAL], page([AMAL], 1, 1));
    await openEdit(shown, "Amal Haddad");
    await typeQueueNumber(shown, "9");
    const update = heldBack(done({ id: 7 }));
    shown.service.answer("PATCH", `${CASES}/7`, update.answer);
    await submit(shown);
    expect(await within(dialog()).findByRole("button", { name: "Updating..." })).toBeDisabled();
    update.release();

    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    expect(showSuccessToast).toHaveBeenCalledExactlyOnceWith("Case updated successfully");
    await waitFor(() => expect(listQueries(shown)).toHaveLength(2));
    expect(staleEntries(shown)).toEqual(["another page of cases", "the general report", "the patient report"]);
  });

  it("stays open with the values entered when the update fails, and marks nothing stale", async () => {
    const shown = await listOf([AMAL]);
    await openEdit(shown, "Amal Haddad");
    await typeQueueNumber(shown, "9");
    shown.service.answer("PATCH", `${CASES}/7`, refused("Queue number taken"));
    await submit(shown);

    await waitFor(() =>
      expect(showErrorText).toHaveBeenCalledExactlyOnceWith("Failed to update case: Queue number taken"),
    );
    expect(vi.mocked(showErrorToast).mock.calls.map(([error]) => error)).toEqual([
      expect.objectContaining({ message: "Queue number taken" }),
    ]);
    expect(queueField().value).toBe("9");
    expect(within(dialog()).getByRole("button", { name: "Update Case" })).toBeEnabled();
    expect(showSuccessToast).not.toHaveBeenCalled();
    expect(staleEntries(shown)).toEqual([]);
    expect(listQueries(shown)).toHaveLength(1);
  });

  // prettier-ignore
  it.each<[string, EmergencyCase, (shown: ListView) => Promise<void>, string, string, (shown: ListView) => Promise<void>]>([
    ["an untouched awaiting case is refused under the status field until a status is chosen", BADR,
      async () => undefined, "Case Status", STATUS_REFUSAL,
      (shown) => choose(shown, "Case Status", "Cancelled")],
    ["a queue number cleared is refused as 0 until a number is typed", AMAL,
      (shown) => typeQueueNumber(shown, ""), "Queue Number", "Number must be greater than 0",
      (shown) => shown.user.type(queueField(), "4")],
  ])("%s", async (_name, opened, edit, field, message, mend) => {
    const shown = await listOf([opened]);
    await openEdit(shown, `${opened.patient?.translations[0].firstName} Haddad`);
    await edit(shown);
    await submit(shown);
    const control = () => within(dialog()).getByLabelText(field);
    await waitFor(() => expect(control()).toHaveAccessibleDescription(message));
    expect(control()).toHaveAttribute("aria-invalid", "true");

    await mend(shown);
    await waitFor(() => expect(control()).toHaveAttribute("aria-invalid", "false"));
    expect(within(dialog()).queryByText(message)).toBeNull();
    expect(writes(shown, "PATCH")).toEqual([]);
  });

  it("keeps what was typed across refreshes that move the rows, and updates the case it was opened for", async () => {
    const moved = { ...AMAL, queueNumber: 4, status: "ADMITTED" };
    const shown = await listOf([AMAL, BADR], page([NEW_ARRIVAL, BADR, moved], 1, 3));
    await openEdit(shown, "Amal Haddad");
    await typeQueueNumber(shown, "12");
    await choose(shown, "Case Status", "Waiting Outside");

    poll();
    await namesShown(["Yara Haddad", "Badr Haddad", "Amal Haddad"]);
    expect(queueField().value).toBe("12");
    expect(combobox("Case Status")).toHaveTextContent("Waiting Outside");

    shown.service.answer("PATCH", `${CASES}/7`, done({ id: 7 }));
    shown.service.answer("GET", CASES, page([NEW_ARRIVAL, BADR, moved], 1, 3));
    await submit(shown);
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    expect(writes(shown, "PATCH")).toEqual([
      { path: `${CASES}/7`, body: { status: "WAITING_OUTSIDE", queueNumber: 12 } },
    ]);
  });
});

describe("deleting a case", () => {
  async function confirmFor(shown: ListView, name: string) {
    await shown.user.click(screen.getByRole("button", { name: `Delete case of ${name}` }));
    return screen.findByRole("alertdialog", { name: "Delete this case?" });
  }

  it("asks first, naming the patient and the national ID, and deletes nothing on Cancel", async () => {
    const shown = await listOf([AMAL, BADR]);
    const asked = await confirmFor(shown, "Amal Haddad");
    expect(asked).toHaveTextContent('The case of "Amal Haddad" (national ID NID-7) will be deleted');
    await shown.user.click(within(asked).getByRole("button", { name: "Cancel" }));
    await waitFor(() => expect(screen.queryByRole("alertdialog")).toBeNull());
    expect(writes(shown, "DELETE")).toEqual([]);
  });

  it("deletes the case that was named even when a refresh has moved the rows meanwhile", async () => {
    const shown = await listOf([AMAL, BADR], page([NEW_ARRIVAL, BADR, AMAL], 1, 3), page([NEW_ARRIVAL, BADR], 1, 2));
    const asked = await confirmFor(shown, "Amal Haddad");
    poll();
    await namesShown(["Yara Haddad", "Badr Haddad", "Amal Haddad"]);
    shown.service.answer("DELETE", `${CASES}/7`, done({ id: 7 }));
    await shown.user.click(within(asked).getByRole("button", { name: "Delete case" }));
    await namesShown(["Yara Haddad", "Badr Haddad"]);
    expect(writes(shown, "DELETE")).toEqual([{ path: `${CASES}/7`, body: undefined }]);
  });

  // prettier-ignore
  it.each<[string, Reply, string[], number, string[], string[]]>([
    ["succeeds: its notice, the list reloaded without the row, the report figures marked stale",
      done({ id: 7 }), ["Case deleted successfully"], 0, ["Badr Haddad"],
      ["another page of cases", "the general report", "the patient report"]],
    ["fails: only the call's own notice, nothing reloaded, and the row stays",
      { status: 404 }, [], 1, ["Amal Haddad", "Badr Haddad"], []],
  ])("when the delete %s", async (_name, answer, successes, callNotices, remaining, stale) => {
    const shown = await listOf([AMAL, BADR]);
    const deletion = heldBack(answer);
    shown.service.answer("DELETE", `${CASES}/7`, deletion.answer);
    if (successes.length > 0) shown.service.answer("GET", CASES, page([BADR], 1, 1));

    const asked = await confirmFor(shown, "Amal Haddad");
    await shown.user.dblClick(within(asked).getByRole("button", { name: "Delete case" }));
    await waitFor(() => expect(screen.getByRole("button", { name: "Edit case of Amal Haddad" })).toBeDisabled());
    expect(screen.getByRole("button", { name: "Delete case of Amal Haddad" })).toBeDisabled();
    expect(screen.getByRole("button", { name: "Delete case of Badr Haddad" })).toBeEnabled();
    deletion.release();

    await namesShown(remaining);
    await waitFor(() => expect(vi.mocked(showErrorToast).mock.calls.length).toBe(callNotices));
    if (remaining.includes("Amal Haddad")) {
      await waitFor(() => expect(screen.getByRole("button", { name: "Delete case of Amal Haddad" })).toBeEnabled());
    }
    expect(writes(shown, "DELETE")).toEqual([{ path: `${CASES}/7`, body: undefined }]);
    expect(listQueries(shown)).toHaveLength(successes.length > 0 ? 2 : 1);
    expect(vi.mocked(showSuccessToast).mock.calls.map(([text]) => text)).toEqual(successes);
    expect(staleEntries(shown)).toEqual(stale);
  });

  const CARA = emergencyCase(9, "Cara");
  // prettier-ignore
  it.each<[string, EmergencyCase[], string, Reply, EmergencyCase[], () => HTMLElement]>([
    ["to the row that took a deleted row's place", [AMAL, BADR, CARA], "Badr Haddad", done({ id: 8 }), [AMAL, CARA],
      () => screen.getByRole("button", { name: "Edit case of Cara Haddad" })],
    ["to the row before a deleted last row", [AMAL, BADR, CARA], "Cara Haddad", done({ id: 9 }), [AMAL, BADR],
      () => screen.getByRole("button", { name: "Edit case of Badr Haddad" })],
    ["to the screen's heading when the list is left empty", [BADR], "Badr Haddad", done({ id: 8 }), [],
      () => screen.getByRole("heading", { name: "Patient Cases", level: 1 })],
    ["back to the row's delete button when the delete is refused", [AMAL, BADR, CARA], "Badr Haddad", { status: 409 },
      [AMAL, BADR, CARA], () => screen.getByRole("button", { name: "Delete case of Badr Haddad" })],
  ])("moves the focus %s", async (_name, before, name, answer, after, expected) => {
    const shown = await listOf(before);
    const deletion = heldBack(answer);
    const id = before.find((each) => `${each.patient?.translations[0].firstName} Haddad` === name)?.id;
    shown.service.answer("DELETE", `${CASES}/${id}`, deletion.answer);
    shown.service.answer("GET", CASES, page(after, 1, after.length));

    const asked = await confirmFor(shown, name);
    await shown.user.click(within(asked).getByRole("button", { name: "Delete case" }));
    await waitFor(() => expect(screen.queryByRole("alertdialog")).toBeNull());
    deletion.release();

    await waitFor(() => expect(expected()).toHaveFocus());
    expect(bodyRows().map((cells) => cells[0])).toEqual(
      after.length ? after.map((each) => `${each.patient?.translations[0].firstName} Haddad`) : ["No Results Found"],
    );
  });

  it("leaves the focus where the user took it while the delete ran", async () => {
    const shown = await listOf([AMAL, BADR]);
    const deletion = heldBack(done({ id: 7 }));
    shown.service.answer("DELETE", `${CASES}/7`, deletion.answer);
    shown.service.answer("GET", CASES, page([BADR], 1, 1));

    const asked = await confirmFor(shown, "Amal Haddad");
    await shown.user.click(within(asked).getByRole("button", { name: "Delete case" }));
    await waitFor(() => expect(screen.queryByRole("alertdialog")).toBeNull());
    const elsewhere = screen.getByRole("combobox", { name: "Filter by hospital" });
    act(() => elsewhere.focus());
    deletion.release();

    await namesShown(["Badr Haddad"]);
    expect(elsewhere).toHaveFocus();
  });
});
