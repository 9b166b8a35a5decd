import type { ComponentType } from "react";

export const CHART_THEMES = { light: "", dark: ".dark" } as const;
export type ChartTheme = keyof typeof CHART_THEMES;

export interface ChartSeries {
  /** Shown in the tooltip; screens pass a translated text. */
  label?: string;
  /** Drawn in place of the colour indicator. */
  icon?: ComponentType;
  color?: string;
  /** Per-theme colours; they take precedence over `color`. */
  theme?: Record<ChartTheme, string>;
}

/** The series of a chart by the field name of their value in each data row, in drawing order. */
export type ChartConfig = Record<string, ChartSeries>;

/** "chart-" and the caller's id, or the container's own unique id without the colons React puts in it. */
export function chartIdOf(givenId: string | undefined, uniqueId: string): string {
  return `chart-${givenId || uniqueId.replace(/:/g, "")}`;
}

/**
 * The style rules that publish "--color-<key>" for each coloured series, scoped to one chart id:
 * one rule for the light theme and one that applies only under an element styled "dark".
 * Empty when no series has a colour.
 */
export function colourRules(chartId: string, config: ChartConfig): string {
  const coloured = Object.entries(config).filter(([, series]) => series.theme || series.color);
  if (coloured.length === 0) return "";
  return (Object.entries(CHART_THEMES) as [ChartTheme, string][])
    .map(([theme, prefix]) => {
      const variables = coloured
        .map(([key, series]) => `  --color-${key}: ${series.theme?.[theme] ?? series.color};`)
        .join("\n");
      const selector = `${prefix} [data-chart="${chartId}"]`.trimStart();
      return `${selector} {\n${variables}\n}`;
    })
    .join("\n");
}

function textField(record: unknown, key: string): string | undefined {
  if (typeof record !== "object" || record === null) return undefined;
  const value = (record as Record<string, unknown>)[key];
  return typeof value === "string" ? value : undefined;
}

/**
 * The series a tooltip item belongs to, looked up by `key`: a text under that key on the item, or
 * else on its data row, names the series; without a series of that name the key itself is one.
 */
export function seriesOf(config: ChartConfig, item: unknown, key: string): ChartSeries | undefined {
  const row = typeof item === "object" && item !== null ? (item as { payload?: unknown }).payload : undefined;
  const name = textField(item, key) ?? textField(row, key) ?? key;
  return config[name] ?? config[key];
}

// Figures read the same in both languages: Latin digits grouped by thousands.
const figureFormat = new Intl.NumberFormat("en-US", { numberingSystem: "latn" });

export function groupedFigure(value: unknown): string {
  return typeof value === "number" ? figureFormat.format(value) : String(value);
}
