// @vitest-environment jsdom
import { act, fireEvent, render, waitFor, within } from "@testing-library/react";
import { beforeEach, describe, expect, it } from "vitest";
import { changeLanguage } from "../localization";
import type { ChartConfig } from "./chartConfig";
import DailyBarChart from "./DailyBarChart";

const CONFIG: ChartConfig = {
  totalCases: { label: "Total cases", color: "#5CB0D2" },
  totalAdmittedCases: { label: "Completed cases", color: "#90C2EA" },
};

const WEEK = [
  { day: "Sat", totalCases: 12, totalAdmittedCases: 4 },
  { day: "Sun", totalCases: 1500, totalAdmittedCases: 0 },
  { day: "Mon", totalCases: 3, totalAdmittedCases: 2 },
];

function barFills(): string[] {
  return [...document.querySelectorAll(".recharts-bar-rectangle path")].map((bar) => bar.getAttribute("fill") ?? "");
}

beforeEach(async () => {
  await act(() => changeLanguage("en"));
});

describe("the daily bar chart", () => {
  it("draws a group of bars per day, series in config order, without a value axis or legend", async () => {
    render(<DailyBarChart data={WEEK} config={CONFIG} />);
    await waitFor(() => expect(barFills()).toHaveLength(5));
    // A bar of 0 has no height, so Sunday draws only its total.
    expect(barFills()).toEqual(["#5CB0D2", "#5CB0D2", "#5CB0D2", "#90C2EA", "#90C2EA"]);
    expect(document.querySelector(".recharts-yAxis")).toBeNull();
    expect(document.querySelector(".recharts-legend-wrapper")).toBeNull();
    expect(document.querySelectorAll(".recharts-cartesian-grid-vertical line")).toHaveLength(0);
  });

  it("can be explored from the keyboard, each day told in the tooltip with grouped figures", async () => {
    render(<DailyBarChart data={WEEK} config={CONFIG} />);
    const surface = await waitFor(() => {
      const found = document.querySelector<HTMLElement>(".recharts-surface[tabindex='0']");
      expect(found).not.toBeNull();
      return found as HTMLElement;
    });
    act(() => surface.focus());
    fireEvent.keyDown(surface, { key: "ArrowRight" });
    const tooltip = await waitFor(() => {
      const found = document.querySelector<HTMLElement>('[data-slot="chart-tooltip"]');
      expect(found).not.toBeNull();
      return found as HTMLElement;
    });
    await waitFor(() => expect(within(tooltip).getByText("Sun")).toBeInTheDocument());
    const rows = [...tooltip.querySelectorAll('[data-slot="chart-tooltip-row"]')].map((row) => row.textContent);
    expect(rows).toEqual(["Total cases1,500", "Completed cases0"]);
  });
});
