import { useQuery } from "@tanstack/react-query";
import { useMemo } from "react";
import { AccountPrintHeading, type CaseChartPoint } from "../../core";
import { SectionHeading, StatCard } from "../../kit/controls";
import { PrintButton } from "../../kit/export";
import { LazyDailyBarChart, type ChartConfig } from "../../kit/charts";
import { CalendarIcon, GroupIcon, PennantIcon } from "../../kit/icons";
import { directionOf, useLanguage, useTranslation } from "../../kit/localization";
import { organizationQueries, type OrganizationOverviewReport } from "../api";

const SERIES = [
  { key: "totalCases", labelKey: "organization.dashboard.chart.labels.totalCases", color: "#5CB0D2" },
  { key: "totalAdmittedCases", labelKey: "organization.dashboard.chart.labels.completedCases", color: "#90C2EA" },
] as const;

function CentredText({ className, children }: { className: string; children: string }) {
  return <p className={`py-10 text-center text-lg ${className}`}>{children}</p>;
}

function DailyCases({ days }: { days: readonly CaseChartPoint[] }) {
  const { t } = useTranslation();
  const config = useMemo<ChartConfig>(
    () => Object.fromEntries(SERIES.map((series) => [series.key, { label: t(series.labelKey), color: series.color }])),
    [t],
  );
  return (
    <div className="rounded-standard bg-white p-4 shadow-sm">
      {days.length > 0 ? (
        <LazyDailyBarChart data={days} config={config} />
      ) : (
        <div className="flex h-[200px] items-center justify-center text-neutral-500">
          {t("organization.dashboard.chart.noData")}
        </div>
      )}
    </div>
  );
}

function Overview({ report }: { report: OrganizationOverviewReport }) {
  const { t } = useTranslation();
  const direction = directionOf(useLanguage());
  // Every successful answer carries the overview; should one come without, its tiles stay empty.
  const overview: Partial<OrganizationOverviewReport["overview"]> = report.overview ?? {};
  const tiles = [
    { Icon: PennantIcon, figure: overview.totalCasesToday, titleKey: "organization.dashboard.statistics.today.cases" },
    {
      Icon: GroupIcon,
      figure: overview.totalPatientsWaitingInQueue,
      titleKey: "organization.dashboard.statistics.today.waiting",
    },
    {
      Icon: CalendarIcon,
      figure: overview.totalCasesThisWeek,
      titleKey: "organization.dashboard.statistics.weekly.patients",
    },
  ];
  return (
    <div className="mx-auto flex w-full max-w-[64rem] flex-col gap-6">
      {/* This row keeps the English order, cases today at the left, in both languages. */}
      <div dir="ltr" className="grid grid-cols-3 gap-4">
        {tiles.map(({ Icon, figure, titleKey }) => (
          <div key={titleKey} dir={direction} className="flex">
            <StatCard icon={<Icon />} number={figure ?? ""} title={t(titleKey)} />
          </div>
        ))}
      </div>
      {report.combinedChartData && <DailyCases days={report.combinedChartData} />}
    </div>
  );
}

/** The organization-wide figures over all its emergency rooms and the daily chart of cases. */
export function OrganizationReports() {
  const { t } = useTranslation();
  const language = useLanguage();
  const answer = useQuery(organizationQueries.allErReports(language));
  const report = answer.data?.data;

  if (!report) {
    // A load held back (no network) counts as failed, so the screen never says "Loading..." for ever.
    if (answer.status === "error" || answer.fetchStatus === "paused") {
      return <CentredText className="text-error-600">{t("organization.dashboard.error")}</CentredText>;
    }
    return <CentredText className="text-neutral-500">{t("organization.dashboard.loading")}</CentredText>;
  }

  return (
    <div className="flex flex-col gap-6">
      <div className="flex items-center justify-between gap-4 print:hidden">
        <SectionHeading>{t("organization.dashboard.title")}</SectionHeading>
        <PrintButton />
      </div>
      <AccountPrintHeading report={t("organization.dashboard.title")} />
      <Overview report={report} />
    </div>
  );
}
