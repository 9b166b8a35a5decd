import { useQuery } from "@tanstack/react-query";
import { useMemo } from "react";
import { Button, StatCard } from "../../kit/controls";
import { LazyDailyBarChart, type ChartConfig } from "../../kit/charts";
import { useTranslation } from "../../kit/localization";
import type { ReportTab } from "./reportTabs";

function LoadFailure({ retrying, onRetry }: { retrying: boolean; onRetry: () => void }) {
  const { t } = useTranslation();
  return (
    <div className="flex flex-col items-center gap-3 py-10 text-center">
      <p role="alert" className="text-lg text-error-600">
        {t("er.reports.messages.loadError")}
      </p>
      <Button variant="secondary-outline" disabled={retrying} aria-busy={retrying} onClick={onRetry}>
        {t("er.reports.actions.retry")}
      </Button>
    </div>
  );
}

/** One report: asked for when its panel is first shown, then taken from the cache while fresh. */
export function ReportPanel<Report extends { chartData?: readonly { day: string }[] | null }>({
  tab,
  language,
}: {
  tab: ReportTab<Report>;
  language: string;
}) {
  const { t } = useTranslation();
  const report = useQuery({ queryKey: tab.queryKey(language), queryFn: tab.load });
  const config = useMemo<ChartConfig>(
    () =>
      Object.fromEntries(tab.series.map((series) => [series.key, { label: t(series.labelKey), color: series.color }])),
    [tab.series, t],
  );

  const figures = report.data?.data;
  // A load held back (no network) is as good as failed: the panel must not say "Loading..." for ever.
  const failed = report.status === "error" || report.fetchStatus === "paused";
  const retry = () => void report.refetch();

  if (!figures) {
    if (failed) return <LoadFailure retrying={report.fetchStatus === "fetching"} onRetry={retry} />;
    return <p className="py-10 text-center text-neutral-500">{t("common.loading")}</p>;
  }

  return (
    <div className="flex flex-col gap-4">
      {failed && <LoadFailure retrying={report.fetchStatus === "fetching"} onRetry={retry} />}
      <div className="grid grid-cols-3 gap-4">
        {tab.cards.map(({ Icon, figure, titleKey }) => (
          <StatCard key={titleKey} icon={<Icon />} number={figure(figures) ?? ""} title={t(titleKey)} />
        ))}
      </div>
      <div className="rounded-standard bg-white p-4 shadow-sm">
        <LazyDailyBarChart data={figures.chartData ?? []} config={config} />
      </div>
    </div>
  );
}
