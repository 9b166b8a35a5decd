import { useQuery } from "@tanstack/react-query";
import { useState } from "react";
import { AccountPrintHeading, nameInLanguage, type Hospital } from "../../core";
import {
  SectionHeading,
  Select,
  SelectContent,
  SelectItem,
  SelectTrigger,
  SelectValue,
  StatCard,
} from "../../kit/controls";
import { PrintButton } from "../../kit/export";
import { GroupIcon, PersonArrowIcon, PersonCheckIcon } from "../../kit/icons";
import { directionOf, useLanguage, useTranslation } from "../../kit/localization";
import { organizationQueries, type ErReport } from "../api";

const NO_HOSPITALS: Hospital[] = [];

function HospitalSelect({
  hospitals,
  value,
  onChange,
}: {
  hospitals: readonly Hospital[];
  value: string;
  onChange: (value: string) => void;
}) {
  const { t } = useTranslation();
  const language = useLanguage();
  const dir = directionOf(language);
  const label = t("er.selectHospital");
  return (
    <Select dir={dir} value={value} onValueChange={onChange}>
      <SelectTrigger aria-label={label} className="w-[280px]">
        <SelectValue placeholder={label} />
      </SelectTrigger>
      <SelectContent dir={dir}>
        {hospitals.map((hospital) => (
          <SelectItem key={hospital.id} value={String(hospital.id)}>
            {nameInLanguage(hospital, language) ?? ""}
          </SelectItem>
        ))}
      </SelectContent>
    </Select>
  );
}

function RoomFigures({ report }: { report: ErReport }) {
  const { t } = useTranslation();
  return (
    <section aria-label={report.erName} className="flex flex-col gap-4">
      <div className="flex">
        <SectionHeading level={2}>{report.erName}</SectionHeading>
      </div>
      <div className="grid grid-cols-3 gap-4">
        <StatCard
          icon={<PersonCheckIcon />}
          number={report.totalCasesToday ?? ""}
          title={t("organization.dashboard.statistics.today.cases")}
        />
        <StatCard
          icon={<GroupIcon />}
          number={report.totalPatientsWaitingInQueue ?? ""}
          title={t("organization.dashboard.statistics.today.waiting")}
        />
        <StatCard
          icon={<PersonArrowIcon />}
          number={report.totalCasesThisWeek ?? ""}
          title={t("organization.dashboard.statistics.weekly.patients")}
        />
      </div>
    </section>
  );
}

/** One hospital at a time, the first one on entry: the current figures of each of its emergency rooms. */
export function OrganizationDashboard() {
  const { t } = useTranslation();
  const language = useLanguage();
  const hospitals = useQuery(organizationQueries.hospitalsList()).data ?? NO_HOSPITALS;
  const [picked, setPicked] = useState("");
  // Until the user picks one, the first hospital of the list is the selected one.
  const selected = picked || (hospitals.length > 0 ? String(hospitals[0].id) : "");
  const reports = useQuery(organizationQueries.hospitalErReports(selected, language));
  const rooms = reports.data?.data?.erReports ?? [];
  const hospital = hospitals.find((entry) => String(entry.id) === selected);
  const hospitalName = hospital ? (nameInLanguage(hospital, language) ?? hospital.name) : "";

  return (
    <div className="mx-auto flex w-full max-w-[64rem] flex-col gap-6">
      {/* The design shows no title here; the rooms' names below are parts of this one screen. */}
      <h1 className="sr-only print:hidden">{t("organization.dashboard.title")}</h1>
      <div className="flex items-center justify-between gap-4 print:hidden">
        <HospitalSelect hospitals={hospitals} value={selected} onChange={setPicked} />
        <PrintButton />
      </div>
      <AccountPrintHeading report={`${t("navigation.dashboard")}: ${hospitalName}`} />
      {/* A hospital that failed to load must not keep the others from being chosen. */}
      {reports.status === "error" && (
        <p role="alert" className="text-center text-lg text-error-600">
          {t("organization.dashboard.error")}
        </p>
      )}
      {reports.isLoading && <p className="text-center text-neutral-500">{t("common.loading")}</p>}
      {rooms.map((report) => (
        <RoomFigures key={report.erId} report={report} />
      ))}
    </div>
  );
}
