import { createContext, useContext, useId, type ComponentProps, type ReactElement } from "react";
import { ResponsiveContainer } from "recharts";
import { mergeClasses } from "../theme/mergeClasses";
import { chartIdOf, colourRules, type ChartConfig } from "./chartConfig";

interface ChartContextValue {
  config: ChartConfig;
}

const ChartContext = createContext<ChartContextValue | null>(null);

/** The config of the enclosing `ChartContainer`. */
export function useChart(): ChartContextValue {
  const context = useContext(ChartContext);
  if (!context) throw new Error("useChart must be used within a <ChartContainer />");
  return context;
}

// The chart library draws in its own greys and outlines; these bring its layers to the palette.
// It writes the tick labels' grey inline, in a layer apart from the ticks, so only an important
// rule on the label itself wins.
const chartLook = [
  "flex aspect-video justify-center text-xs",
  "[&_.recharts-cartesian-axis-tick-value]:fill-neutral-500!",
  "[&_.recharts-cartesian-grid_line]:stroke-neutral-100",
  "[&_.recharts-curve.recharts-tooltip-cursor]:stroke-neutral-100",
  "[&_.recharts-rectangle.recharts-tooltip-cursor]:fill-neutral-50",
  "[&_.recharts-reference-line_line]:stroke-neutral-50",
  "[&_.recharts-polar-grid_[stroke='#ccc']]:stroke-neutral-50",
  "[&_.recharts-dot[stroke='#fff']]:stroke-transparent",
  "[&_.recharts-sector[stroke='#fff']]:stroke-transparent",
  "[&_.recharts-layer]:outline-hidden [&_.recharts-surface]:outline-hidden",
].join(" ");

const FIRST_SIZE = { width: 320, height: 200 };

export interface ChartContainerProps extends Omit<ComponentProps<"div">, "children"> {
  config: ChartConfig;
  children: ReactElement;
}

function ChartColours({ chartId, config }: { chartId: string; config: ChartConfig }) {
  const rules = colourRules(chartId, config);
  // Rendered as text, never as markup.
  return rules ? <style>{rules}</style> : null;
}

export function ChartContainer({ id, config, className, children, ...props }: ChartContainerProps) {
  const chartId = chartIdOf(id, useId());
  return (
    <ChartContext value={{ config }}>
      <div data-slot="chart" data-chart={chartId} className={mergeClasses(chartLook, className)} {...props}>
        <ChartColours chartId={chartId} config={config} />
        {/* Drawn at a first size until the block is measured, so a chart is never blank where it cannot be. */}
        <ResponsiveContainer initialDimension={FIRST_SIZE}>{children}</ResponsiveContainer>
      </div>
    </ChartContext>
  );
}
