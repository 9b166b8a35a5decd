// Only the lazy chart is exported as a value: importing the chart itself here would pull the
// chart library into every chunk that imports the kit's charts.
export { LazyDailyBarChart } from "./LazyDailyBarChart";
export type { DailyBarChartProps, DailyRow } from "./DailyBarChart";
export type { ChartConfig, ChartSeries } from "./chartConfig";
