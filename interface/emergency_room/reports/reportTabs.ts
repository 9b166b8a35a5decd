import type { QueryKey } from "@tanstack/react-query";
import type { ComponentType } from "react";
import type { ApiEnvelope } from "../../core";
import type { StatisticIconProps } from "../../kit/icons";
import { CalendarIcon, GroupIcon, PennantIcon } from "../../kit/icons";
import {
  EmergencyRoomApi,
  emergencyRoomKeys,
  type ErGeneralReport,
  type ErPatientReport,
  type ErPhysicianReport,
} from "../api";

export interface StatisticCard<Report> {
  Icon: ComponentType<StatisticIconProps>;
  figure: (report: Report) => number | undefined;
  titleKey: string;
}

export interface SeriesDefinition {
  key: string;
  labelKey: string;
  color: string;
}

interface ChartedReport {
  chartData?: readonly { day: string }[] | null;
}

export interface ReportTab<Report extends ChartedReport> {
  value: string;
  tabKey: string;
  titleKey: string;
  /** The report's cache entry in a language, and the call that loads it. */
  queryKey: (language: string) => QueryKey;
  load: () => Promise<ApiEnvelope<Report>>;
  cards: readonly StatisticCard<Report>[];
  series: readonly SeriesDefinition[];
}

const TOTAL_COLOUR = "#5CB0D2";
const PART_COLOUR = "#90C2EA";

export const generalTab: ReportTab<ErGeneralReport> = {
  value: "ers",
  tabKey: "er.reports.tabs.er",
  titleKey: "er.reports.sections.er.title",
  queryKey: emergencyRoomKeys.generalReport,
  load: EmergencyRoomApi.getErReports,
  cards: [
    { Icon: PennantIcon, figure: (report) => report.totalCasesToday, titleKey: "er.reports.stats.casesToday" },
    {
      Icon: GroupIcon,
      figure: (report) => report.totalPatientsWaitingInQueueToday,
      titleKey: "er.reports.stats.waitingInQueue",
    },
    { Icon: CalendarIcon, figure: (report) => report.totalCasesThisWeek, titleKey: "er.reports.stats.casesThisWeek" },
  ],
  series: [
    { key: "totalCases", labelKey: "er.reports.charts.er.total", color: TOTAL_COLOUR },
    { key: "totalAdmittedCases", labelKey: "er.reports.charts.er.completed", color: PART_COLOUR },
  ],
};

export const physiciansTab: ReportTab<ErPhysicianReport> = {
  value: "physicians",
  tabKey: "er.reports.tabs.physicians",
  titleKey: "er.reports.sections.physicians.title",
  queryKey: emergencyRoomKeys.physicianReport,
  load: EmergencyRoomApi.getErSpecialistReports,
  cards: [
    {
      Icon: PennantIcon,
      figure: (report) => report.totalPhysiciansThisAddedThisyear,
      titleKey: "er.reports.stats.physiciansThisYear",
    },
    {
      Icon: GroupIcon,
      figure: (report) => report.totalPhysiciansAddedThisWeek,
      titleKey: "er.reports.stats.physiciansThisWeek",
    },
    {
      Icon: CalendarIcon,
      figure: (report) => report.totalPhysiciansAddedToday,
      titleKey: "er.reports.stats.physiciansToday",
    },
  ],
  series: [{ key: "totalPhysicians", labelKey: "er.reports.charts.physicians.total", color: PART_COLOUR }],
};

export const patientsTab: ReportTab<ErPatientReport> = {
  value: "patients",
  tabKey: "er.reports.tabs.patients",
  titleKey: "er.reports.sections.patients.title",
  queryKey: emergencyRoomKeys.patientReport,
  load: EmergencyRoomApi.getErPatientReports,
  cards: [
    {
      Icon: PennantIcon,
      figure: (report) => report.totalPatientsForThisYear,
      titleKey: "er.reports.stats.patientsThisYear",
    },
    {
      Icon: GroupIcon,
      figure: (report) => report.totalPatientsForThisWeek,
      titleKey: "er.reports.stats.patientsThisWeek",
    },
    {
      Icon: CalendarIcon,
      figure: (report) => report.totalPatientsCancelledThisWeek,
      titleKey: "er.reports.stats.cancelledThisWeek",
    },
  ],
  series: [
    { key: "totalCases", labelKey: "er.reports.charts.patients.total", color: TOTAL_COLOUR },
    { key: "totalAdmittedCases", labelKey: "er.reports.charts.patients.admitted", color: PART_COLOUR },
  ],
};
