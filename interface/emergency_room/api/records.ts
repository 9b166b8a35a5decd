import type { CaseChartPoint, NameTranslation } from "../../core";

/** The statuses a desk may set, in the order every status choice offers them. */
export const SETTABLE_STATUSES = ["CANCELLED", "REJECTED", "ADMITTED", "WAITING_INSIDE", "WAITING_OUTSIDE"] as const;

export type SettableStatus = (typeof SETTABLE_STATUSES)[number];

/** Cases arrive in this status from the service; this client never sends it. */
export const AWAITING_RESPONSE = "AWAITING_RESPONSE";

// The service may add statuses this client does not know; they are shown, never refused.
export type CaseStatus = SettableStatus | typeof AWAITING_RESPONSE | (string & {});

export interface PersonTranslation {
  language: string;
  firstName: string;
  lastName: string;
}

export interface Patient {
  nationalId?: string | null;
  dateOfBirth?: string | null;
  translations: PersonTranslation[];
}

export interface FamilyMember {
  age: number;
  translations: PersonTranslation[];
}

export interface EmergencyCase {
  id: number;
  status: CaseStatus;
  specialistId?: number | null;
  specialist?: { drName: string } | null;
  queueNumber?: number | null;
  symptoms?: string | null;
  location?: string | null;
  createdAt?: string | null;
  patient?: Patient | null;
  familyMember?: FamilyMember | null;
}

export interface Physician {
  id: number;
  drName: string;
  specialtyName: string;
  hospitalId?: number | null;
  hospital?: { translations: NameTranslation[] } | null;
}

export interface SpecialistName {
  id: number;
  drName: string;
  specialtyName: string;
}

export interface PhysicianInput {
  drName: string;
  specialtyName: string;
  hospitalId: number;
}

/** Only the fields present are sent; a field left out is left as the service holds it. */
export interface CaseUpdate {
  specialistId?: number;
  status?: SettableStatus;
  queueNumber?: number;
}

export interface ErGeneralReport {
  totalCasesToday: number;
  totalPatientsWaitingInQueueToday: number;
  totalCasesThisWeek: number;
  chartData: CaseChartPoint[];
}

export interface ErPatientReport {
  totalPatientsForThisYear: number;
  totalPatientsForThisWeek: number;
  totalPatientsCancelledThisWeek: number;
  chartData: CaseChartPoint[];
}

export interface PhysicianChartPoint {
  day: string;
  totalPhysicians: number;
}

export interface ErPhysicianReport {
  // The service spells it so.
  totalPhysiciansThisAddedThisyear: number;
  totalPhysiciansAddedThisWeek: number;
  totalPhysiciansAddedToday: number;
  chartData: PhysicianChartPoint[];
}

export interface PhysicianFilters {
  hospitalId?: number;
  drName?: string;
  specialtyName?: string;
}

export interface CaseFilters {
  status?: string;
  hospitalId?: number;
}
