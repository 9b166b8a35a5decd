// @vitest-environment jsdom
import { act, render, screen, within } from "@testing-library/react";
import type { TooltipPayloadEntry } from "recharts";
import { beforeEach, describe, expect, it } from "vitest";
import { changeLanguage } from "../localization";
import type { ChartConfig } from "./chartConfig";
import { ChartContainer } from "./ChartContainer";
import { ChartTooltip, type ChartTooltipProps } from "./ChartTooltip";

const CASES: ChartConfig = {
  totalCases: { label: "Total cases", color: "#5CB0D2" },
  totalAdmittedCases: { label: "Completed cases", color: "#90C2EA" },
};

function entry(dataKey: string, value: number | undefined, row: Record<string, unknown> = { day: "Mon" }) {
  return {
    dataKey,
    name: dataKey,
    value,
    color: "#123456",
    payload: row,
    graphicalItemId: dataKey,
  } as TooltipPayloadEntry;
}

function showTooltip(props: ChartTooltipProps, config: ChartConfig = CASES) {
  render(
    <ChartContainer config={config}>
      <ChartTooltip active {...props} />
    </ChartContainer>,
  );
  const box = document.querySelector('[data-slot="chart-tooltip"]');
  if (!box) return undefined;
  const rows = [...box.querySelectorAll('[data-slot="chart-tooltip-row"]')];
  const heading = box.querySelector(".font-medium:not(.font-mono)");
  return {
    // Each row's name and value as the reader sees them.
    rows: rows.map((row) => [...row.querySelectorAll("span")].map((span) => span.textContent)),
    heading: heading?.textContent ?? null,
    headingInsideRow: heading ? rows.some((row) => row.contains(heading)) : false,
    indicators: [...box.querySelectorAll('[data-slot="chart-indicator"]')].map((dot) =>
      dot.getAttribute("data-indicator"),
    ),
  };
}

beforeEach(async () => {
  await act(() => changeLanguage("en"));
});

describe("the chart tooltip", () => {
  // prettier-ignore
  it.each<[string, ChartTooltipProps, ChartConfig, ReturnType<typeof showTooltip>]>([
    [
      "names the day and each series with its label; a value of 0 still reads 0",
      { label: "Mon", payload: [entry("totalCases", 0), entry("totalAdmittedCases", 3)] },
      CASES,
      { heading: "Mon", headingInsideRow: false, rows: [["Total cases", "0"], ["Completed cases", "3"]], indicators: ["dot", "dot"] },
    ],
    [
      "takes the heading from the series that labelKey names, not from the hovered day",
      { label: "Mon", labelKey: "visits", payload: [entry("totalCases", 5)] },
      { ...CASES, visits: { label: "All visits" } },
      { heading: "All visits", headingInsideRow: false, rows: [["Total cases", "5"]], indicators: ["dot"] },
    ],
    [
      "names a row by the series that its data row names under nameKey",
      { label: "Mon", nameKey: "series", payload: [{ ...entry("count", 7, { day: "Mon", series: "totalAdmittedCases" }), name: "count" }] },
      CASES,
      { heading: "Mon", headingInsideRow: false, rows: [["Completed cases", "7"]], indicators: ["dot"] },
    ],
    [
      "puts the heading inside the only row when its indicator is a line",
      { label: "Mon", indicator: "line", payload: [entry("totalCases", 4)] },
      CASES,
      { heading: "Mon", headingInsideRow: true, rows: [["Total cases", "4"]], indicators: ["line"] },
    ],
    [
      "keeps the heading above the only row when its indicator is a dot, as the physicians chart has it",
      { label: "Tue", payload: [entry("totalPhysicians", 2)] },
      { totalPhysicians: { label: "Total Physicians", color: "#90C2EA" } },
      { heading: "Tue", headingInsideRow: false, rows: [["Total Physicians", "2"]], indicators: ["dot"] },
    ],
    [
      "draws no heading when the label is hidden, nor indicators when they are",
      { label: "Mon", hideLabel: true, hideIndicator: true, payload: [entry("totalCases", 1), entry("totalAdmittedCases", 1)] },
      CASES,
      { heading: null, headingInsideRow: false, rows: [["Total cases", "1"], ["Completed cases", "1"]], indicators: [] },
    ],
    [
      "reads a hovered label that names a series as that series' label",
      { label: "totalCases", payload: [entry("totalAdmittedCases", 1)] },
      CASES,
      { heading: "Total cases", headingInsideRow: false, rows: [["Completed cases", "1"]], indicators: ["dot"] },
    ],
    [
      "falls back to the item's own name for a series the config does not know",
      { label: "Mon", payload: [entry("unknown", 9)] },
      CASES,
      { heading: "Mon", headingInsideRow: false, rows: [["unknown", "9"]], indicators: ["dot"] },
    ],
    [
      "leaves the value out of a row whose item has none",
      { label: "Mon", payload: [entry("totalCases", undefined)] },
      CASES,
      { heading: "Mon", headingInsideRow: false, rows: [["Total cases"]], indicators: ["dot"] },
    ],
  ])("%s", (_name, props, config, expected) => {
    expect(showTooltip(props, config)).toEqual(expected);
  });

  it.each([
    ["inactive", { active: false, payload: [entry("totalCases", 1)] }],
    ["without items", { payload: [] }],
  ])("draws nothing while %s", (_name, props) => {
    expect(showTooltip({ label: "Mon", ...props })).toBeUndefined();
  });

  it.each(["en", "ar"])("groups 1234567 with Latin digits in %s", async (language) => {
    await act(() => changeLanguage(language));
    expect(showTooltip({ label: "Mon", payload: [entry("totalCases", 1234567)] })?.rows).toEqual([
      ["Total cases", "1,234,567"],
    ]);
  });

  it("colours the indicator with the colour option, else the data row's fill, else the item's colour", () => {
    render(
      <ChartContainer config={CASES}>
        <>
          <ChartTooltip active label="Mon" color="#aa0000" payload={[entry("totalCases", 1)]} />
          <ChartTooltip active label="Mon" payload={[entry("totalCases", 1, { day: "Mon", fill: "#00bb00" })]} />
          <ChartTooltip active label="Mon" payload={[entry("totalCases", 1)]} />
        </>
      </ChartContainer>,
    );
    const colours = [...document.querySelectorAll<HTMLElement>('[data-slot="chart-indicator"]')].map((dot) =>
      dot.style.getPropertyValue("--indicator-colour"),
    );
    expect(colours).toEqual(["#aa0000", "#00bb00", "#123456"]);
  });

  it("hands the heading to labelFormatter and a whole row to formatter", () => {
    render(
      <ChartContainer config={CASES}>
        <ChartTooltip
          active
          label="Mon"
          payload={[entry("totalCases", 6)]}
          labelFormatter={(text, items) => `${String(text)} (${items.length})`}
          formatter={(value, name) => <b>{`${name}=${String(value)}`}</b>}
        />
      </ChartContainer>,
    );
    const box = screen.getByText("Mon (1)").closest('[data-slot="chart-tooltip"]') as HTMLElement;
    expect(within(box).getByText("totalCases=6").tagName).toBe("B");
    expect(within(box).queryByText("Total cases")).toBeNull();
  });

  it("cannot be drawn outside a chart container", () => {
    const quiet = console.error;
    console.error = () => undefined;
    try {
      expect(() => render(<ChartTooltip active payload={[entry("totalCases", 1)]} />)).toThrow(
        "useChart must be used within a <ChartContainer />",
      );
    } finally {
      console.error = quiet;
    }
  });
});
