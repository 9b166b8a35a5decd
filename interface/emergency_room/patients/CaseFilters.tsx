import { useQuery } from "@tanstack/react-query";
import type { Ref } from "react";
import { nameInLanguage } from "../../core";
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from "../../kit/controls";
import { directionOf, useLanguage, useTranslation } from "../../kit/localization";
import { ALL, emergencyRoomQueries } from "../api";

// New arrivals first: the cases nobody has answered yet are the ones a desk looks for.
const FILTER_STATUSES = [
  "AWAITING_RESPONSE",
  "ADMITTED",
  "WAITING_OUTSIDE",
  "WAITING_INSIDE",
  "REJECTED",
  "CANCELLED",
] as const;

interface FilterSelectProps {
  /** Names the select for assistive technology and stands in while nothing is chosen. */
  label: string;
  value: string;
  onChange: (value: string) => void;
  options: readonly { value: string; label: string }[];
  className: string;
  triggerRef?: Ref<HTMLButtonElement>;
}

function FilterSelect({ label, value, onChange, options, className, triggerRef }: FilterSelectProps) {
  const dir = directionOf(useLanguage());
  return (
    <Select dir={dir} value={value} onValueChange={onChange}>
      <SelectTrigger ref={triggerRef} aria-label={label} className={className}>
        <SelectValue placeholder={label} />
      </SelectTrigger>
      <SelectContent dir={dir}>
        {options.map((option) => (
          <SelectItem key={option.value} value={option.value}>
            {option.label}
          </SelectItem>
        ))}
      </SelectContent>
    </Select>
  );
}

export interface CaseFiltersProps {
  statusFilter: string;
  /** The status select's trigger, for the screen's "/" key. */
  statusFilterRef?: Ref<HTMLButtonElement>;
  hospitalFilter: string;
  onStatusChange: (value: string) => void;
  onHospitalChange: (value: string) => void;
}

/** The status and hospital selects above the case list; "all" in either means no filter. */
export function CaseFilters({
  statusFilter,
  statusFilterRef,
  hospitalFilter,
  onStatusChange,
  onHospitalChange,
}: CaseFiltersProps) {
  const { t } = useTranslation();
  const language = useLanguage();
  // A failed load leaves only "All Hospitals"; the call has told the user why.
  const hospitals = useQuery(emergencyRoomQueries.hospitalsList()).data ?? [];

  const statusOptions = [
    { value: ALL, label: t("er.patients.filters.status.all") },
    ...FILTER_STATUSES.map((status) => ({ value: status, label: t(`er.patients.filters.status.${status}`) })),
  ];
  const hospitalOptions = [
    { value: ALL, label: t("er.patients.filters.hospital.all") },
    ...hospitals.map((hospital) => ({
      value: String(hospital.id),
      label: nameInLanguage(hospital, language) ?? hospital.name,
    })),
  ];

  return (
    <div className="flex flex-wrap items-center gap-4">
      <FilterSelect
        label={t("er.patients.filters.status.placeholder")}
        value={statusFilter}
        onChange={onStatusChange}
        options={statusOptions}
        className="w-48"
        triggerRef={statusFilterRef}
      />
      <FilterSelect
        label={t("er.patients.filters.hospital.placeholder")}
        value={hospitalFilter}
        onChange={onHospitalChange}
        options={hospitalOptions}
        className="w-48 min-w-[30vw]"
      />
    </div>
  );
}
