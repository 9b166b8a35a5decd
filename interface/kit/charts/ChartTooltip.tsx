import type { CSSProperties, ReactNode } from "react";
import type { TooltipPayload, TooltipPayloadEntry, TooltipValueType } from "recharts";
import { mergeClasses } from "../theme/mergeClasses";
import { groupedFigure, seriesOf } from "./chartConfig";
import { useChart } from "./ChartContainer";

export type ChartIndicator = "dot" | "line" | "dashed";

export interface ChartTooltipProps {
  // Handed in by the chart while the pointer or the keyboard is on a category.
  active?: boolean;
  payload?: TooltipPayload;
  label?: ReactNode;
  indicator?: ChartIndicator;
  hideLabel?: boolean;
  hideIndicator?: boolean;
  labelFormatter?: (label: ReactNode, payload: TooltipPayload) => ReactNode;
  labelClassName?: string;
  formatter?: (
    value: TooltipValueType,
    name: string | number,
    item: TooltipPayloadEntry,
    index: number,
    row: unknown,
  ) => ReactNode;
  color?: string;
  nameKey?: string;
  labelKey?: string;
  className?: string;
}

function dataKeyText(item: TooltipPayloadEntry): string | undefined {
  return typeof item.dataKey === "string" || typeof item.dataKey === "number" ? String(item.dataKey) : undefined;
}

function Heading({
  payload,
  label,
  labelKey,
  labelFormatter,
  labelClassName,
}: Pick<ChartTooltipProps, "label" | "labelKey" | "labelFormatter" | "labelClassName"> & {
  payload: TooltipPayload;
}) {
  const { config } = useChart();
  const [first] = payload;
  const key = labelKey || dataKeyText(first) || (first.name === undefined ? "" : String(first.name)) || "value";
  const series = seriesOf(config, first, key);
  const text = !labelKey && typeof label === "string" ? (config[label]?.label ?? label) : series?.label;
  const look = mergeClasses("font-medium", labelClassName);
  if (labelFormatter) return <div className={look}>{labelFormatter(text, payload)}</div>;
  if (!text) return null;
  return <div className={look}>{text}</div>;
}

const indicatorLook: Record<ChartIndicator, string> = {
  dot: "size-2.5 rounded-[2px]",
  line: "w-1",
  dashed: "w-0 border-[1.5px] border-dashed bg-transparent",
};

function Indicator({ indicator, color, nested }: { indicator: ChartIndicator; color?: string; nested: boolean }) {
  return (
    <div
      data-slot="chart-indicator"
      data-indicator={indicator}
      style={{ "--indicator-colour": color } as CSSProperties}
      className={mergeClasses(
        "shrink-0 rounded-[2px] border-(--indicator-colour) bg-(--indicator-colour)",
        indicatorLook[indicator],
        nested && indicator === "dashed" && "my-0.5",
      )}
    />
  );
}

/** The tooltip of a chart in a `ChartContainer`: the hovered category and each series with its value. */
export function ChartTooltip({
  active,
  payload,
  label,
  indicator = "dot",
  hideLabel = false,
  hideIndicator = false,
  labelFormatter,
  labelClassName,
  formatter,
  color,
  nameKey,
  labelKey,
  className,
}: ChartTooltipProps) {
  const { config } = useChart();
  if (!active || !payload?.length) return null;

  // A single series drawn as a line or a dash carries the heading inside its row, above its name.
  const nested = payload.length === 1 && indicator !== "dot";
  const heading = hideLabel ? null : (
    <Heading
      payload={payload}
      label={label}
      labelKey={labelKey}
      labelFormatter={labelFormatter}
      labelClassName={labelClassName}
    />
  );

  return (
    <div
      data-slot="chart-tooltip"
      className={mergeClasses(
        "grid min-w-[10rem] items-start gap-1.5 rounded-standard border border-secondary-50/20 bg-white px-2.5 py-1.5 text-xs shadow-xl",
        className,
      )}
    >
      {nested ? null : heading}
      <div className="grid gap-1.5">
        {payload.map((item, index) => {
          const key = nameKey || (item.name === undefined ? "" : String(item.name)) || dataKeyText(item) || "value";
          const series = seriesOf(config, item, key);
          const rowData: unknown = item.payload;
          const itemColour = color || (rowData as { fill?: string } | undefined)?.fill || item.color || undefined;
          const hasValue = item.value !== undefined && item.value !== null;
          if (formatter && hasValue && item.name !== undefined) {
            return (
              <div
                key={dataKeyText(item) ?? index}
                data-slot="chart-tooltip-row"
                className="flex w-full flex-wrap items-stretch gap-2"
              >
                {formatter(item.value as TooltipValueType, item.name, item, index, rowData)}
              </div>
            );
          }
          const Icon = series?.icon;
          return (
            <div
              key={dataKeyText(item) ?? index}
              data-slot="chart-tooltip-row"
              className={mergeClasses(
                "flex w-full flex-wrap items-stretch gap-2",
                indicator === "dot" && "items-center",
              )}
            >
              {Icon ? (
                <Icon />
              ) : hideIndicator ? null : (
                <Indicator indicator={indicator} color={itemColour} nested={nested} />
              )}
              <div
                className={mergeClasses(
                  "flex flex-1 justify-between leading-none",
                  nested ? "items-end" : "items-center",
                )}
              >
                <div className="grid gap-1.5">
                  {nested ? heading : null}
                  <span className="text-neutral-500">{series?.label ?? item.name}</span>
                </div>
                {hasValue && (
                  <span className="font-mono font-medium text-neutral-600 tabular-nums">
                    {groupedFigure(item.value)}
                  </span>
                )}
              </div>
            </div>
          );
        })}
      </div>
    </div>
  );
}
