import type { NameTranslation } from "../core/api/records";
import type { BadgeVariant } from "../kit/controls";
import { formatAge, formatDateTime } from "../kit/localization";
import type { CaseStatus, EmergencyCase, PersonTranslation, Physician, SpecialistName } from "./api";

/** Shown for a missing value in both languages. */
export const NOT_AVAILABLE = "N/A";
/** Shown for a missing arrival time in both languages. */
export const NO_DATE = "-";

function orNotAvailable(text: string | null | undefined): string {
  return text ? text : NOT_AVAILABLE;
}

function inLanguage<T extends { language: string }>(translations: T[] | null | undefined, language: string) {
  return translations?.find((translation) => translation.language === language);
}

function fullName(translation: PersonTranslation | undefined): string {
  const name = [translation?.firstName, translation?.lastName].filter(Boolean).join(" ");
  return orNotAvailable(name);
}

// A case for a family member names that person, never the patient who registered it.
export function caseName(emergencyCase: EmergencyCase, language: string): string {
  const person = emergencyCase.familyMember ?? emergencyCase.patient;
  return fullName(inLanguage(person?.translations, language));
}

export function caseAge(emergencyCase: EmergencyCase, language: string, now = new Date()): string {
  if (emergencyCase.familyMember) {
    const age = emergencyCase.familyMember.age;
    return age === null || age === undefined ? NOT_AVAILABLE : String(age);
  }
  const birth = emergencyCase.patient?.dateOfBirth;
  return birth ? formatAge(birth, language, now) : NOT_AVAILABLE;
}

export function caseCreatedAt(emergencyCase: EmergencyCase): string {
  return emergencyCase.createdAt ? formatDateTime(emergencyCase.createdAt) : NO_DATE;
}

export interface CaseCells {
  name: string;
  nationalId: string;
  symptoms: string;
  age: string;
  location: string;
  physician: string;
  createdAt: string;
}

/** The texts of a case row's plain columns, in the interface language. */
export function caseCells(emergencyCase: EmergencyCase, language: string, now = new Date()): CaseCells {
  return {
    name: caseName(emergencyCase, language),
    nationalId: orNotAvailable(emergencyCase.patient?.nationalId),
    symptoms: orNotAvailable(emergencyCase.symptoms),
    age: caseAge(emergencyCase, language, now),
    location: orNotAvailable(emergencyCase.location),
    physician: orNotAvailable(emergencyCase.specialist?.drName),
    createdAt: caseCreatedAt(emergencyCase),
  };
}

const STATUS_VARIANTS: Record<string, BadgeVariant> = {
  CANCELLED: "error",
  REJECTED: "error",
  ADMITTED: "success",
  WAITING_INSIDE: "info",
  WAITING_OUTSIDE: "info",
  AWAITING_RESPONSE: "warning",
};

/** A status the client does not know keeps the default look and shows its key path as label. */
export function caseStatusBadge(status: CaseStatus): { variant: BadgeVariant; labelKey: string } {
  return {
    variant: Object.hasOwn(STATUS_VARIANTS, status) ? STATUS_VARIANTS[status] : "default",
    labelKey: `er.patients.status.${status}`,
  };
}

export function specialistLabel(specialist: SpecialistName): string {
  return `${specialist.drName} - ${specialist.specialtyName}`;
}

export function hospitalName(
  hospital: { translations?: NameTranslation[] | null } | null | undefined,
  language: string,
) {
  return orNotAvailable(inLanguage(hospital?.translations, language)?.name);
}

export function physicianHospitalName(physician: Physician, language: string): string {
  return hospitalName(physician.hospital, language);
}
