import type { CaseChartPoint, NameTranslation, Pagination } from "../../core";

/** A type or a hospital as an account row carries it: its name per language. */
export interface TranslatedName {
  translations: NameTranslation[];
}

export interface EmergencyRoom {
  id: number;
  userName: string;
  standardTypeId: number;
  standardType: TranslatedName;
  hospitalId: number;
  hospital?: TranslatedName | null;
  // The service may send either form; the accounts list reads both as numbers.
  latitude: number | string;
  longitude: number | string;
}

/** A page of the accounts list as the screen reads it from the cache. */
export interface EmergencyRoomPage {
  rooms: (EmergencyRoom & { latitude: number; longitude: number })[];
  pagination?: Pagination;
}

export interface EmergencyRoomType {
  id: number;
  standardEmergencyRoomTypeId: number;
  name: string;
}

export interface ErReport {
  erId: number;
  erName: string;
  totalCasesToday: number;
  totalPatientsWaitingInQueue: number;
  totalCasesThisWeek: number;
}

export interface HospitalErReports {
  erReports: ErReport[];
}

export interface OrganizationOverviewReport {
  overview: Pick<ErReport, "totalCasesToday" | "totalPatientsWaitingInQueue" | "totalCasesThisWeek">;
  combinedChartData: CaseChartPoint[];
}

/** What the create form gives; the owner is the signed-in organization. */
export interface NewEmergencyRoom {
  standardTypeId: number;
  userName: string;
  password: string;
  hospitalId: number;
  latitude: number;
  longitude: number;
}

/** The sign-in name never changes here, and the password only through its own call. */
export interface EmergencyRoomChanges {
  standardTypeId: number;
  hospitalId: number;
  latitude: number;
  longitude: number;
}

export interface EmergencyRoomFilters {
  name?: string;
}
