import { Bar, BarChart, CartesianGrid, Tooltip, XAxis } from "recharts";
import type { ChartConfig } from "./chartConfig";
import { ChartContainer } from "./ChartContainer";
import { ChartTooltip } from "./ChartTooltip";

/** One day of a report's chart: its name as the service wrote it and one figure per series key. */
export interface DailyRow {
  day: string;
}

export interface DailyBarChartProps {
  data: readonly DailyRow[];
  config: ChartConfig;
  className?: string;
}

// The report screens' one chart layout: a group of side-by-side bars per day, no legend, no value axis.
export default function DailyBarChart({ data, config, className }: DailyBarChartProps) {
  return (
    <ChartContainer config={config} className={className ?? "min-h-[200px] w-full"}>
      <BarChart accessibilityLayer data={[...data]}>
        <CartesianGrid vertical={false} />
        <XAxis dataKey="day" tickLine={false} axisLine={false} tickMargin={10} />
        <Tooltip
          content={({ active, payload, label }) => <ChartTooltip active={active} payload={payload} label={label} />}
        />
        {Object.entries(config).map(([key, series]) => (
          <Bar key={key} dataKey={key} name={key} fill={series.color} radius={4} isAnimationActive={false} />
        ))}
      </BarChart>
    </ChartContainer>
  );
}
