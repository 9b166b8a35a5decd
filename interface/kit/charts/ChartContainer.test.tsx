// @vitest-environment jsdom
import { render } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import type { ChartConfig } from "./chartConfig";
import { ChartContainer } from "./ChartContainer";

function chartIds(): string[] {
  return [...document.querySelectorAll("[data-chart]")].map((chart) => chart.getAttribute("data-chart") ?? "");
}

function styleTexts(): string[] {
  return [...document.querySelectorAll("[data-chart] style")].map((style) => style.textContent ?? "");
}

// Which colour each chart's variable takes in the page's light theme, read by the browser's own rules.
function publishedColour(chartId: string, key: string): string {
  const chart = document.querySelector(`[data-chart="${chartId}"]`) as HTMLElement;
  return getComputedStyle(chart).getPropertyValue(`--color-${key}`).trim();
}

describe("the chart container", () => {
  it("gives each chart its own id and keeps its colours to itself", () => {
    render(
      <>
        <ChartContainer config={{ totalCases: { label: "Cases", color: "#5CB0D2" } }}>
          <svg />
        </ChartContainer>
        <ChartContainer config={{ totalCases: { label: "Cases", color: "#90C2EA" } }}>
          <svg />
        </ChartContainer>
      </>,
    );
    const [first, second] = chartIds();
    expect(first).toMatch(/^chart-[^:]+$/);
    expect(second).toMatch(/^chart-[^:]+$/);
    expect(first).not.toBe(second);
    expect(publishedColour(first, "totalCases")).toBe("#5CB0D2");
    expect(publishedColour(second, "totalCases")).toBe("#90C2EA");
  });

  it("uses the id it is given", () => {
    render(
      <ChartContainer id="weekly" config={{}}>
        <svg />
      </ChartContainer>,
    );
    expect(chartIds()).toEqual(["chart-weekly"]);
  });

  // prettier-ignore
  it.each<[string, ChartConfig, Record<string, string>, string | undefined]>([
    [
      "a theme's light colour over the plain colour",
      { cases: { color: "#111111", theme: { light: "#222222", dark: "#333333" } } },
      { cases: "#222222" },
      "--color-cases: #333333;",
    ],
    [
      "the plain colour in both themes",
      { cases: { color: "#444444" } },
      { cases: "#444444" },
      "--color-cases: #444444;",
    ],
    [
      "nothing for a series without a colour",
      { cases: { label: "Cases" }, admitted: { color: "#555555" } },
      { cases: "", admitted: "#555555" },
      "--color-admitted: #555555;",
    ],
  ])("publishes %s", (name, config, light, darkRule) => {
    // jsdom keeps the rules of a removed style element, so each case has a chart id of its own.
    const id = name.replace(/\W+/g, "-");
    render(
      <ChartContainer id={id} config={config}>
        <svg />
      </ChartContainer>,
    );
    for (const [key, colour] of Object.entries(light)) expect(publishedColour(`chart-${id}`, key), key).toBe(colour);
    // The dark values sit in a rule of their own that applies only under an element styled "dark".
    const [rules] = styleTexts();
    const darkBlock = rules.slice(rules.indexOf(`.dark [data-chart="chart-${id}"]`));
    expect(darkBlock).toContain(darkRule);
  });

  it("publishes no style when no series has a colour", () => {
    render(
      <ChartContainer config={{ cases: { label: "Cases" } }}>
        <svg />
      </ChartContainer>,
    );
    expect(styleTexts()).toEqual([]);
  });
});
