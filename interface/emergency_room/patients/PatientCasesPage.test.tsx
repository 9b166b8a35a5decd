// @vitest-environment jsdom
// @own-page: replaces kit/notifications with vi.mock, which a module cache shared with other files would not see
import { act, screen, waitFor, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { page, refused } from "../../core/api/fakeService.testkit";
import { useSessionStore } from "../../core/session";
import { changeLanguage } from "../../kit/localization";
import { showErrorText, showErrorToast, showSuccessToast } from "../../kit/notifications";
import type { EmergencyCase } from "../api";
import { bodyRows, listQueries, namesShown, type ListView } from "../../core/lists/listFixture.testkit";
import {
  cases,
  emergencyCase,
  poll,
  pollPeriods,
  resetAroundEachTest,
  showCases,
  showCasesSignedIn,
  showCasesWithShortcuts,
} from "./caseFixture.testkit";

vi.mock("../../kit/notifications", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../../kit/notifications")>()),
  showErrorToast: vi.fn(),
  showErrorText: vi.fn(),
  showSuccessToast: vi.fn(),
}));

resetAroundEachTest(showErrorToast, showErrorText, showSuccessToast);

const namesOf = (list: EmergencyCase[]) => list.map((c) => `${c.patient?.translations[0].firstName} Haddad`);

async function choose(shown: ListView, select: string, option: string) {
  await shown.user.click(screen.getByRole("combobox", { name: select }));
  await shown.user.click(await screen.findByRole("option", { name: option }));
}

async function optionsOf(shown: ListView, select: string) {
  await shown.user.click(screen.getByRole("combobox", { name: select }));
  const options = (await screen.findAllByRole("option")).map((option) => option.textContent);
  await shown.user.keyboard("{Escape}");
  return options;
}

describe("the case list loads its pages", () => {
  it("asks only for page 1 of 10 on a first visit, shows Loading... until the answer, and refreshes every 20 s", async () => {
    const shown = showCases(page(cases(1, 10), 3, 25));
    expect(bodyRows()).toEqual([["Loading..."]]);
    await namesShown(namesOf(cases(1, 10)));
    expect(screen.getByRole("heading", { name: "Patient Cases" })).toBeInTheDocument();
    expect(screen.getByRole("combobox", { name: "Filter by status" })).toHaveTextContent("All Statuses");
    expect(screen.getByRole("combobox", { name: "Filter by hospital" })).toHaveTextContent("All Hospitals");
    expect(screen.getAllByRole("columnheader").map((cell) => cell.textContent)).toEqual([
      "Name",
      "National ID",
      "Status",
      "Symptoms",
      "Age",
      "Location",
      "Assigned Physician",
      "Created At",
      "Actions",
    ]);
    expect(screen.getByText("Showing 1 to 10 of 25 items")).toBeInTheDocument();
    expect(listQueries(shown)).toEqual(["?page=1&limit=10"]);
    expect(pollPeriods()).toEqual([20_000]);
  });

  it("offers the arrivals first, then the five decided statuses in their order, and the hospitals named in the interface language", async () => {
    const shown = showCases(page(cases(1, 2), 1, 2));
    await namesShown(namesOf(cases(1, 2)));
    expect(await optionsOf(shown, "Filter by status")).toEqual([
      "All Statuses",
      "Awaiting Response",
      "Admitted",
      "Waiting Outside",
      "Waiting Inside",
      "Rejected",
      "Cancelled",
    ]);
    expect(await optionsOf(shown, "Filter by hospital")).toEqual(["All Hospitals", "Central Hospital", "East Clinic"]);

    await act(() => changeLanguage("ar"));
    expect(await optionsOf(shown, "تصفية حسب المستشفى")).toEqual([
      "جميع المستشفيات",
      "المستشفى المركزي",
      "East Clinic",
    ]);
  });

  // prettier-ignore
  it.each([
    ["Filter by status", "Waiting Inside", "?page=1&limit=10&status=WAITING_INSIDE"],
    ["Filter by status", "Awaiting Response", "?page=1&limit=10&status=AWAITING_RESPONSE"],
    ["Filter by hospital", "Central Hospital", "?page=1&limit=10&hospitalId=2"],
  ])("%s chosen on page 3 shows page 1 of the filtered list", async (select, option, filtered) => {
    const shown = showCases(page(cases(1, 10), 3, 25), page(cases(21, 25), 3, 25), page(cases(1, 10), 2, 12));
    await shown.user.click(await screen.findByRole("button", { name: "Go to page 3" }));
    await namesShown(namesOf(cases(21, 25)));
    await choose(shown, select, option);
    await screen.findByText("Showing 1 to 10 of 12 items");
    expect(screen.getByRole("button", { name: "Go to page 1" })).toHaveAttribute("aria-current", "page");
    expect(screen.getByRole("combobox", { name: select })).toHaveTextContent(option);
    expect(listQueries(shown)).toEqual(["?page=1&limit=10", "?page=3&limit=10", filtered]);
  });

  it("moves to the last page when a refresh finds the list ending before the page shown", async () => {
    const shown = showCases(
      page(cases(1, 10), 3, 21),
      page(cases(21, 21), 3, 21),
      page([], 2, 20),
      page(cases(11, 20), 2, 20),
    );
    await shown.user.click(await screen.findByRole("button", { name: "Go to page 3" }));
    await namesShown(namesOf(cases(21, 21)));
    poll();
    await namesShown(namesOf(cases(11, 20)));
    expect(screen.getByRole("button", { name: "Go to page 2" })).toHaveAttribute("aria-current", "page");
    expect(listQueries(shown)).toEqual([
      "?page=1&limit=10",
      "?page=3&limit=10",
      "?page=3&limit=10",
      "?page=2&limit=10",
    ]);
  });

  it("draws no page buttons for a single page, and says No Results Found for an empty list", async () => {
    showCases(page(cases(1, 3), 1, 3), page([], 0, 0));
    await namesShown(namesOf(cases(1, 3)));
    expect(screen.queryByRole("button", { name: "Next page" })).toBeNull();
    poll();
    await waitFor(() => expect(bodyRows()).toEqual([["No Results Found"]]));
    expect(screen.queryByRole("alert")).toBeNull();
  });
});

describe("the case list's shortcut keys", () => {
  it.each([
    ["en", "Filter by status", "Keyboard shortcuts", ["Go to the list's filters", "Show this list of shortcuts"]],
    [
      "ar",
      "تصفية حسب الحالة",
      "اختصارات لوحة المفاتيح",
      ["الانتقال إلى عوامل تصفية القائمة", "عرض قائمة الاختصارات هذه"],
    ],
  ])(
    "go to the status filter on /, open nothing on n, and list only those two on ? (%s)",
    async (language, filter, title, texts) => {
      await act(() => changeLanguage(language));
      const shown = showCasesWithShortcuts(page(cases(1, 2), 1, 2));
      await waitFor(() => expect(bodyRows()).toHaveLength(2));
      const statusFilter = screen.getByRole("combobox", { name: filter });

      await shown.user.keyboard("/");
      expect(statusFilter).toHaveFocus();
      // The filter owns its keys: a second "/" or an "n" must neither open it nor a dialog.
      await shown.user.keyboard("n/");
      expect(statusFilter).toHaveFocus();
      expect(statusFilter).toHaveAttribute("aria-expanded", "false");

      act(() => statusFilter.blur());
      await shown.user.keyboard("n");
      expect(screen.queryByRole("dialog")).toBeNull();

      await shown.user.keyboard("?");
      const list = await screen.findByRole("dialog", { name: title });
      expect(
        within(list)
          .getAllByRole("term")
          .map((term) => term.textContent),
      ).toEqual(["/", "?"]);
      expect(
        within(list)
          .getAllByRole("definition")
          .map((definition) => definition.textContent),
      ).toEqual(texts);
    },
  );
});

describe("the case list's rows", () => {
  const ROWS = [
    emergencyCase(1, "Omar", {
      status: "AWAITING_RESPONSE",
      familyMember: {
        age: 7,
        translations: [
          { language: "en", firstName: "Lina", lastName: "Haddad" },
          { language: "ar", firstName: "لينا", lastName: "حداد" },
        ],
      },
    }),
    emergencyCase(2, "Sara", {
      status: "ADMITTED",
      patient: {
        nationalId: "2981",
        dateOfBirth: "1990-06-02",
        translations: [{ language: "en", firstName: "Sara", lastName: "Nasser" }],
      },
      specialistId: null,
      specialist: null,
      symptoms: null,
      location: null,
      createdAt: null,
    }),
    emergencyCase(3, "Adel", { status: "ON_HOLD" }),
  ];

  afterEach(() => {
    vi.useRealTimers();
  });

  // prettier-ignore
  it.each([
    ["en", [
      ["Lina Haddad", "NID-1", "Awaiting ResponseWaiting for 88 d 21 hVery long wait", "Chest pain", "7", "Gate 2", "Dr. Salem", "04-03-2026 14:07", ""],
      ["Sara Nasser", "2981", "Admitted", "N/A", "35 years old", "N/A", "N/A", "-", ""],
      ["Adel Haddad", "NID-3", "er.patients.status.ON_HOLD", "Chest pain", "N/A", "Gate 2", "Dr. Salem", "04-03-2026 14:07", ""],
    ]],
    ["ar", [
      ["لينا حداد", "NID-1", "ينتظر الردمدة الانتظار 88 يوم 21 سانتظار طويل جدًا", "Chest pain", "7", "Gate 2", "Dr. Salem", "04-03-2026 14:07", ""],
      ["N/A", "2981", "تم الدخول", "N/A", "35 سنة", "N/A", "N/A", "-", ""],
      ["Adel-ar حداد", "NID-3", "er.patients.status.ON_HOLD", "Chest pain", "N/A", "Gate 2", "Dr. Salem", "04-03-2026 14:07", ""],
    ]],
  ])("show the nine cells in %s: a family member by its own name and bare age, N/A and - for what is missing", async (language, expected) => {
    vi.useFakeTimers({ toFake: ["Date"], now: new Date("2026-06-01T12:00:00") });
    await act(() => changeLanguage(language));
    showCases(page(ROWS, 1, 3));
    await waitFor(() => expect(bodyRows()).toEqual(expected));
  });

  it("count a waiting case's time under its status and move it on each minute without asking the service", async () => {
    vi.useFakeTimers({ toFake: ["Date", "setInterval", "clearInterval"], now: new Date("2026-03-04T14:21:30") });
    const shown = showCases(
      page(
        [
          emergencyCase(1, "Lina", { status: "AWAITING_RESPONSE", createdAt: "2026-03-04T14:07:00" }),
          emergencyCase(2, "Sara", { status: "ADMITTED", createdAt: "2026-03-04T12:00:00" }),
          emergencyCase(3, "Adel", { status: "WAITING_OUTSIDE", createdAt: "2026-03-04T13:51:00" }),
        ],
        1,
        3,
      ),
    );
    await namesShown(["Lina Haddad", "Sara Haddad", "Adel Haddad"]);
    const statusCells = () => bodyRows().map((cells) => cells[2]);
    expect(statusCells()).toEqual([
      "Awaiting ResponseWaiting for 14 min",
      "Admitted",
      "Waiting OutsideWaiting for 30 minVery long wait",
    ]);
    expect(screen.getByText("14 min").closest("[data-wait]")).toHaveClass("text-neutral-600");

    act(() => {
      vi.advanceTimersByTime(60_000);
    });
    expect(statusCells()).toEqual([
      "Awaiting ResponseWaiting for 15 minLong wait",
      "Admitted",
      "Waiting OutsideWaiting for 31 minVery long wait",
    ]);
    expect(screen.getByText("15 min").closest("[data-wait]")).toHaveClass("text-warning-650");
    expect(screen.getByText("31 min").closest("[data-wait]")).toHaveClass("text-error-600");
    expect(listQueries(shown)).toEqual(["?page=1&limit=10"]);
  });

  it("colour the status by what it means: orange awaiting, green admitted, the default for a status not known here", async () => {
    showCases(page(ROWS, 1, 3));
    await namesShown(["Lina Haddad", "Sara Nasser", "Adel Haddad"]);
    expect(screen.getByText("Awaiting Response")).toHaveClass("bg-warning-200");
    expect(screen.getByText("Admitted")).toHaveClass("bg-success-50");
    expect(screen.getByText("er.patients.status.ON_HOLD")).toHaveClass("bg-neutral-600");
  });

  it("name their icon buttons with the patient, and align right in Arabic", async () => {
    await act(() => changeLanguage("ar"));
    showCases(page(ROWS.slice(0, 1), 1, 1));
    const edit = await screen.findByRole("button", { name: "تعديل حالة لينا حداد" });
    expect(screen.getByRole("button", { name: "حذف حالة لينا حداد" })).toBeInTheDocument();
    expect(screen.getByRole("table")).toHaveAttribute("dir", "rtl");
    expect(edit.closest("td")).toHaveClass("text-right");
  });
});

describe("the case list when a load fails", () => {
  const busy = refused("Service is busy");

  it("says why on a failed first load in one row across the columns, not that there are no results", async () => {
    showCases(busy, busy);
    await waitFor(() => expect(screen.getByRole("alert")).toHaveTextContent("An error occurred: Service is busy"));
    expect(bodyRows()).toEqual([["An error occurred: Service is busy"]]);
    expect(screen.getByRole("alert").closest("td")).toHaveAttribute("colspan", "9");
    expect(screen.queryByText("No Results Found")).toBeNull();
    expect(showErrorText).toHaveBeenCalledExactlyOnceWith("An error occurred: Service is busy");
    expect(showErrorToast).not.toHaveBeenCalled();
  });

  it("keeps the rows of a failed refresh marked as not current, tells it once over two failing polls, and drops the mark on success", async () => {
    const shown = showCases(page(cases(1, 2), 1, 2), busy, busy, busy, busy, page(cases(1, 3), 1, 3));
    await namesShown(namesOf(cases(1, 2)));
    expect(screen.queryByRole("status")).toBeNull();

    poll();
    await waitFor(() =>
      expect(screen.getByRole("status")).toHaveTextContent("Not current: the cases could not be refreshed"),
    );
    expect(bodyRows().map((cells) => cells[0])).toEqual(namesOf(cases(1, 2)));
    poll();
    await waitFor(() => expect(listQueries(shown)).toHaveLength(5));
    await waitFor(() => expect(shown.queryClient.isFetching()).toBe(0));
    expect(screen.getByRole("status")).toBeInTheDocument();
    expect(screen.queryByRole("alert")).toBeNull();

    poll();
    await namesShown(namesOf(cases(1, 3)));
    expect(screen.queryByRole("status")).toBeNull();
    expect(showErrorText).toHaveBeenCalledExactlyOnceWith("An error occurred: Service is busy");
    expect(showErrorToast).not.toHaveBeenCalled();
  });

  it("tells a new outage after the list worked again", async () => {
    const shown = showCases(page(cases(1, 2), 1, 2), busy, busy, page(cases(1, 2), 1, 2), busy, busy);
    await namesShown(namesOf(cases(1, 2)));
    // Requests after each poll: a failed poll asks twice (the retry), a good one once.
    for (const requests of [3, 4, 6]) {
      poll();
      await waitFor(() => expect(listQueries(shown)).toHaveLength(requests));
      await waitFor(() => expect(shown.queryClient.isFetching()).toBe(0));
    }
    expect(screen.getByRole("status")).toBeInTheDocument();
    expect(showErrorText).toHaveBeenCalledTimes(2);
  });
});

describe("the case list when the session ends", () => {
  it("stops refreshing and goes to the emergency-room sign-in when the service refuses the session", async () => {
    const shown = showCasesSignedIn(page(cases(1, 2), 1, 2), { status: 401 });
    shown.service.answer("POST", "/api/emergency-room/auth/refresh-token", { status: 401 });
    await namesShown(namesOf(cases(1, 2)));
    poll();
    expect(await screen.findByRole("heading", { name: "Emergency Room Login" })).toBeInTheDocument();
    expect(useSessionStore.getState()).toMatchObject({ accessToken: null, endedBy: "refused" });
    expect(pollPeriods()).toEqual([]);
  });

  it("leaves a sign-out to its landing page instead of sending the user to sign in again", async () => {
    const shown = showCasesSignedIn(page(cases(1, 2), 1, 2));
    await namesShown(namesOf(cases(1, 2)));
    await shown.user.click(screen.getByRole("button", { name: "Logout" }));
    expect(await screen.findByRole("heading", { name: "Choose an account" })).toBeInTheDocument();
    await waitFor(() => expect(shown.service.requestsTo("/api/emergency-room/logout")).toHaveLength(1));
    expect(screen.queryByRole("heading", { name: "Emergency Room Login" })).toBeNull();
  });
});
