// @vitest-environment jsdom
// @own-page: replaces kit/charts with vi.mock, which a module cache shared with other files would not see
import { act, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { envelope, refused, type Answer } from "../../core/api/fakeService.testkit";
import { renderWithService } from "../../core/api/renderWithService.testkit";
import type { DailyBarChartProps } from "../../kit/charts";
import { changeLanguage } from "../../kit/localization";
import { invalidateAfter } from "../api";
import { ErReportsPage } from "./ErReportsPage";

// The chart draws nothing readable in jsdom; this stand-in shows what the page hands it.
vi.mock("../../kit/charts", () => ({
  LazyDailyBarChart: ({ data, config }: DailyBarChartProps) => (
    <figure data-testid="chart">
      <ul aria-label="series">
        {Object.entries(config).map(([key, series]) => (
          <li key={key}>{`${key} | ${series.label} | ${series.color}`}</li>
        ))}
      </ul>
      <ul aria-label="days">
        {data.map((row) => (
          <li key={row.day}>{row.day}</li>
        ))}
      </ul>
    </figure>
  ),
}));

const AREA = "/api/emergency-room";
const GENERAL = `${AREA}/reports/general`;
const PHYSICIANS = `${AREA}/reports/physicians`;
const PATIENTS = `${AREA}/reports/patients`;

const ok = (data: unknown): Answer => ({ status: 200, body: envelope(data) });

const GENERAL_REPORT = {
  totalCasesToday: 0,
  totalPatientsWaitingInQueueToday: 7,
  totalCasesThisWeek: 41,
  chartData: [
    { day: "Sat", totalCases: 5, totalAdmittedCases: 2 },
    { day: "Sun", totalCases: 0, totalAdmittedCases: 0 },
  ],
};
const PHYSICIAN_REPORT = {
  totalPhysiciansThisAddedThisyear: 12,
  totalPhysiciansAddedThisWeek: 3,
  totalPhysiciansAddedToday: 1,
  chartData: [{ day: "Mon", totalPhysicians: 1 }],
};
const PATIENT_REPORT = {
  totalPatientsForThisYear: 900,
  totalPatientsForThisWeek: 60,
  totalPatientsCancelledThisWeek: 4,
  chartData: [],
};

let view: ReturnType<typeof renderWithService> | undefined;

function showPage(prepare: (answer: (path: string, ...answers: Answer[]) => void) => void) {
  view = renderWithService(<ErReportsPage />, {
    queries: { retry: 1, retryDelay: 0, staleTime: 300_000, refetchOnWindowFocus: false },
    prepare: (service) => prepare((path, ...answers) => service.answer("GET", path, ...answers)),
  });
  return view;
}

function requested(): string[] {
  return (view?.service.seen ?? []).map((request) => `${request.path.replace(`${AREA}/reports/`, "")}`);
}

/** The shown panel as a reader takes it in: heading, cards in order, and what the chart was given. */
function panel() {
  const shown = screen.getByRole("tabpanel");
  return {
    heading: within(shown).getByRole("heading").textContent,
    cards: [...shown.querySelectorAll('[data-slot="stat-card"]')].map((card) =>
      [...card.querySelectorAll("span")].map((part) => part.textContent),
    ),
    series: within(shown)
      .queryAllByRole("listitem")
      .filter((item) => item.closest("ul")?.getAttribute("aria-label") === "series")
      .map((item) => item.textContent),
    days: within(shown)
      .queryAllByRole("listitem")
      .filter((item) => item.closest("ul")?.getAttribute("aria-label") === "days")
      .map((item) => item.textContent),
  };
}

beforeEach(async () => {
  await act(() => changeLanguage("en"));
});

afterEach(() => {
  view?.queryClient.clear();
  view = undefined;
  vi.unstubAllGlobals();
});

describe("the emergency room's reports", () => {
  // prettier-ignore
  it.each([
    [
      "ER Reports", [],
      {
        heading: "Emergency Room Reports",
        cards: [["0", "Emergency cases today"], ["7", "Patients waiting in queue"], ["41", "Cases this week"]],
        series: ["totalCases | Total Cases | #5CB0D2", "totalAdmittedCases | Completed Cases | #90C2EA"],
        days: ["Sat", "Sun"],
      },
    ],
    [
      "Physicians Reports", ["physicians"],
      {
        heading: "Physician Reports",
        cards: [["12", "Physicians this year"], ["3", "Physicians this week"], ["1", "Physicians today"]],
        series: ["totalPhysicians | Total Physicians | #90C2EA"],
        days: ["Mon"],
      },
    ],
    [
      "Patients Reports", ["patients"],
      {
        heading: "Patient Reports",
        cards: [["900", "Patients this year"], ["60", "Patients this week"], ["4", "Cancelled this week"]],
        series: ["totalCases | Total Patients | #5CB0D2", "totalAdmittedCases | Admitted Patients | #90C2EA"],
        days: [],
      },
    ],
  ])("show %s with its cards in order and its chart's series, asking only for that report", async (tabName, extra, expected) => {
    const { user } = showPage((answer) => {
      answer(GENERAL, ok(GENERAL_REPORT));
      answer(PHYSICIANS, ok(PHYSICIAN_REPORT));
      answer(PATIENTS, ok(PATIENT_REPORT));
    });
    expect(screen.getByRole("tab", { name: "ER Reports" })).toHaveAttribute("aria-selected", "true");
    await waitFor(() => expect(panel().cards).toHaveLength(3));
    await user.click(screen.getByRole("tab", { name: tabName }));
    await waitFor(() => expect(panel()).toEqual(expected));
    expect(requested()).toEqual(["general", ...extra]);
  });

  it("asks for a report the first time its tab is shown and takes it from the cache when shown again", async () => {
    const { user } = showPage((answer) => {
      answer(GENERAL, ok(GENERAL_REPORT));
      answer(PATIENTS, ok(PATIENT_REPORT));
    });
    expect(panel().cards).toEqual([]);
    expect(screen.getByRole("tabpanel")).toHaveTextContent("Loading...");
    await waitFor(() => expect(panel().cards).toHaveLength(3));
    await user.click(screen.getByRole("tab", { name: "Patients Reports" }));
    await waitFor(() => expect(panel().heading).toBe("Patient Reports"));
    await waitFor(() => expect(panel().cards).toHaveLength(3));
    await user.click(screen.getByRole("tab", { name: "ER Reports" }));
    expect(panel().cards[0]).toEqual(["0", "Emergency cases today"]);
    expect(requested()).toEqual(["general", "patients"]);
  });

  it("asks again for the general and patient reports after a case update, and not for the physician one", async () => {
    const { user, queryClient } = showPage((answer) => {
      answer(GENERAL, ok(GENERAL_REPORT), ok({ ...GENERAL_REPORT, totalCasesToday: 1 }));
      answer(PHYSICIANS, ok(PHYSICIAN_REPORT));
      answer(PATIENTS, ok(PATIENT_REPORT), ok(PATIENT_REPORT));
    });
    for (const tabName of ["Physicians Reports", "Patients Reports", "ER Reports"]) {
      await waitFor(() => expect(panel().cards).toHaveLength(3));
      await user.click(screen.getByRole("tab", { name: tabName }));
    }
    await waitFor(() => expect(panel().cards[0]).toEqual(["0", "Emergency cases today"]));
    await act(() => invalidateAfter(queryClient, "caseUpdated"));
    await waitFor(() => expect(panel().cards[0]).toEqual(["1", "Emergency cases today"]));
    for (const tabName of ["Physicians Reports", "Patients Reports"]) {
      await user.click(screen.getByRole("tab", { name: tabName }));
      await waitFor(() => expect(panel().cards).toHaveLength(3));
    }
    await waitFor(() => expect(requested()).toEqual(["general", "physicians", "patients", "general", "patients"]));
  });

  it("asks again in the new language when the language changes, and labels the chart in it", async () => {
    showPage((answer) => {
      answer(GENERAL, ok(GENERAL_REPORT));
      answer(GENERAL, ok({ ...GENERAL_REPORT, chartData: [{ day: "السبت", totalCases: 5, totalAdmittedCases: 2 }] }));
    });
    await waitFor(() => expect(panel().days).toEqual(["Sat", "Sun"]));
    await act(() => changeLanguage("ar"));
    await waitFor(() => expect(panel().days).toEqual(["السبت"]));
    expect(panel().series).toEqual([
      "totalCases | إجمالي الحالات | #5CB0D2",
      "totalAdmittedCases | الحالات المكتملة | #90C2EA",
    ]);
    expect(screen.getByRole("tabpanel")).toHaveAttribute("dir", "rtl");
    expect(view?.service.seen.map((request) => request.headers.applanguage)).toEqual(["en", "ar"]);
  });

  it.each([
    ["en", "This report could not be loaded.", "Try again"],
    ["ar", "تعذّر تحميل هذا التقرير.", "حاول مرة أخرى"],
  ])(
    "say in words (%s) that a report failed to load, with no cards, and load it again on request",
    async (language, text, retry) => {
      await act(() => changeLanguage(language));
      const { user } = showPage((answer) =>
        answer(GENERAL, refused("Service is busy"), refused("Service is busy"), ok(GENERAL_REPORT)),
      );
      expect(await screen.findByRole("alert")).toHaveTextContent(text);
      expect(panel().cards).toEqual([]);
      expect(screen.getByRole("tabpanel")).not.toHaveTextContent(language === "en" ? "Loading..." : "جاري التحميل");
      await user.click(screen.getByRole("button", { name: retry }));
      await waitFor(() => expect(panel().cards).toHaveLength(3));
      expect(screen.queryByRole("alert")).toBeNull();
      expect(requested()).toEqual(["general", "general", "general"]);
    },
  );
});
