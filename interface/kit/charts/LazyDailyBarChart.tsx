import { lazy, Suspense } from "react";
import { useTranslation } from "../localization";
import type { DailyBarChartProps } from "./DailyBarChart";

// The chart library comes in its own chunk, fetched the first time a chart is shown, so the
// sign-in screens and the lists never load it.
const DailyBarChart = lazy(() => import("./DailyBarChart"));

function ChartPlaceholder() {
  const { t } = useTranslation();
  return (
    <div data-slot="chart-placeholder" className="flex h-[200px] w-full items-center justify-center text-neutral-500">
      {t("common.loading")}
    </div>
  );
}

/** `DailyBarChart`, loaded on first use; a block of its least height says "Loading..." meanwhile. */
export function LazyDailyBarChart(props: DailyBarChartProps) {
  return (
    <Suspense fallback={<ChartPlaceholder />}>
      <DailyBarChart {...props} />
    </Suspense>
  );
}
