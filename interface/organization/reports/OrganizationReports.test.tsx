// @vitest-environment jsdom
// @own-page: replaces kit/charts with vi.mock, which a module cache shared with other files would not see
import { act, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { envelope, refused, type Answer } from "../../core/api/fakeService.testkit";
import { renderWithService } from "../../core/api/renderWithService.testkit";
import type { DailyBarChartProps } from "../../kit/charts";
import { changeLanguage } from "../../kit/localization";
import { OrganizationReports } from "./OrganizationReports";

// The chart draws nothing readable in jsdom; this stand-in shows what the screen hands it.
vi.mock("../../kit/charts", () => ({
  LazyDailyBarChart: ({ data, config }: DailyBarChartProps) => (
    <figure aria-label="daily chart">
      <figcaption>
        {Object.entries(config)
          .map(([key, series]) => `${key} | ${series.label} | ${series.color}`)
          .join("; ")}
      </figcaption>
      {data.map((row) => row.day).join(", ")}
    </figure>
  ),
}));

const REPORTS = "/api/organization/reports";

const ok = (data: unknown) => ({ status: 200, body: envelope(data) }) satisfies Answer;

const OVERVIEW = { totalCasesToday: 0, totalPatientsWaitingInQueue: 5, totalCasesThisWeek: 1234 };
const WEEK = [
  { day: "Sat", totalCases: 7, totalAdmittedCases: 3 },
  { day: "Sun", totalCases: 2, totalAdmittedCases: 2 },
];

let view: ReturnType<typeof renderWithService> | undefined;

function showReports(...answers: Answer[]) {
  view = renderWithService(<OrganizationReports />, {
    queries: { retry: 1, retryDelay: 0, staleTime: 300_000, refetchOnWindowFocus: false },
    prepare: (service) => service.answer("GET", REPORTS, ...answers),
  });
  return view;
}

/** The tiles in document order, which is left to right in a row laid out "ltr": number and title. */
function tilesLeftToRight() {
  return [...document.querySelectorAll('[data-slot="stat-card"]')].map((card) =>
    [...card.querySelectorAll("span")].map((part) => part.textContent).join(" "),
  );
}

beforeEach(async () => {
  await act(() => changeLanguage("en"));
});

afterEach(() => {
  view?.queryClient.clear();
  view = undefined;
  vi.unstubAllGlobals();
});

describe("the organization reports", () => {
  it("shows the loading text, then the title, three tiles and the daily chart of both series", async () => {
    let release: () => void = () => undefined;
    const held = new Promise((resolve) => (release = () => resolve(undefined)));
    showReports({ ...ok({ overview: OVERVIEW, combinedChartData: WEEK }), after: held });
    expect(screen.getByText("Loading dashboard data...")).toBeInTheDocument();
    expect(screen.queryByRole("heading")).toBeNull();
    release();
    expect(await screen.findByRole("heading", { name: "Comprehensive Dashboard" })).toBeInTheDocument();
    expect(tilesLeftToRight()).toEqual([
      "0 Emergency cases today",
      "5 Patients waiting in queue",
      "1234 Patients this week",
    ]);
    const chart = screen.getByRole("figure", { name: "daily chart" });
    expect(within(chart).getByText(/totalCases/)).toHaveTextContent(
      "totalCases | Total cases | #5CB0D2; totalAdmittedCases | Completed cases | #90C2EA",
    );
    expect(chart).toHaveTextContent("Sat, Sun");
    expect(screen.queryByText("No data available")).toBeNull();
  });

  it("keeps the tile for cases today at the left in Arabic, each tile written right to left", async () => {
    await act(() => changeLanguage("ar"));
    showReports(ok({ overview: OVERVIEW, combinedChartData: WEEK }));
    await screen.findByRole("heading", { name: "لوحة المعلومات الشاملة" });
    const cards = [...document.querySelectorAll('[data-slot="stat-card"]')];
    expect(cards[0].parentElement?.parentElement).toHaveAttribute("dir", "ltr");
    expect(cards.map((card) => card.parentElement?.getAttribute("dir"))).toEqual(["rtl", "rtl", "rtl"]);
    expect(tilesLeftToRight()[0]).toBe("0 حالات الطوارئ اليوم");
  });

  it.each([
    ["an empty chart says No data available in place of the chart", { combinedChartData: [] }, true],
    ["an answer without chart rows has no chart box at all", {}, false],
  ])("%s", async (_name, chart, noDataShown) => {
    showReports(ok({ overview: OVERVIEW, ...chart }));
    await screen.findByRole("heading", { name: "Comprehensive Dashboard" });
    expect(tilesLeftToRight()).toHaveLength(3);
    expect(screen.queryByRole("figure")).toBeNull();
    expect(screen.queryByText("No data available") !== null).toBe(noDataShown);
  });

  it("says in words that the report failed after its retry, and shows nothing else", async () => {
    showReports(refused("Service is busy"), refused("Service is busy"));
    expect(await screen.findByText("Error loading dashboard data")).toHaveClass("text-error-600");
    expect(screen.queryByRole("heading")).toBeNull();
    expect(tilesLeftToRight()).toEqual([]);
    expect(view?.service.requestsTo(REPORTS)).toHaveLength(2);
  });

  it("asks again in the new language when the language changes, so the day names follow it", async () => {
    showReports(
      ok({ overview: OVERVIEW, combinedChartData: WEEK }),
      ok({ overview: OVERVIEW, combinedChartData: [{ day: "السبت", totalCases: 7, totalAdmittedCases: 3 }] }),
    );
    expect(await screen.findByRole("figure")).toHaveTextContent("Sat, Sun");
    await act(() => changeLanguage("ar"));
    await waitFor(() => expect(screen.getByRole("figure")).toHaveTextContent("السبت"));
    expect(screen.getByRole("figure")).toHaveTextContent("إجمالي الحالات");
    expect(view?.service.requestsTo(REPORTS).map((request) => request.headers.applanguage)).toEqual(["en", "ar"]);
  });
});
