import { queryOptions, type QueryClient, type QueryKey } from "@tanstack/react-query";
import {
  emergencyRoomCall,
  emergencyRoomClient,
  emergencyRoomWrite,
  listOf,
  type ApiEnvelope,
  type Hospital,
  type Paged,
  type Pagination,
  type QueryParameters,
} from "../core";
import { createAreaCall } from "../core/api/areaCall";
import { useSessionStore } from "../core/session";
import type {
  CaseFilters,
  CaseUpdate,
  EmergencyCase,
  EmergencyRoomFilters,
  ErGeneralReport,
  ErPatientReport,
  ErPhysicianReport,
  Physician,
  PhysicianFilters,
  PhysicianInput,
  SpecialistName,
} from "./records";

// A missing value, an empty text and the number 0 all mean "no filter".
function withFilter(query: QueryParameters, name: string, value: string | number | null | undefined): void {
  if (value === undefined || value === null || value === "") return;
  if (typeof value === "number" && (value === 0 || !Number.isFinite(value))) return;
  query[name] = String(value);
}

function pageParameters(page: number, limit: number): QueryParameters {
  return { page: String(page), limit: String(limit) };
}

// The service matches names in lower case; the caller's spaces are its own business.
export function physiciansQuery(page = 1, limit = 10, filters: PhysicianFilters = {}): QueryParameters {
  const query = pageParameters(page, limit);
  withFilter(query, "hospitalId", filters.hospitalId);
  withFilter(query, "drName", filters.drName?.toLowerCase());
  withFilter(query, "specialtyName", filters.specialtyName?.toLowerCase());
  return query;
}

export function casesQuery(page = 1, limit = 10, filters: CaseFilters = {}): QueryParameters {
  const query = pageParameters(page, limit);
  withFilter(query, "status", filters.status);
  withFilter(query, "hospitalId", filters.hospitalId);
  return query;
}

export function emergencyRoomsQuery(page = 1, limit = 10, filters: EmergencyRoomFilters = {}): QueryParameters {
  const query = pageParameters(page, limit);
  withFilter(query, "hospitalId", filters.hospitalId);
  withFilter(query, "name", filters.name);
  return query;
}

// The point is always sent, the equator and the prime meridian included.
export function nearbyQuery(latitude: number, longitude: number, radius?: number): QueryParameters {
  const query: QueryParameters = { latitude: String(latitude), longitude: String(longitude) };
  withFilter(query, "radius", radius);
  return query;
}

// Extra fields a form carries never reach the service.
function physicianBody(input: PhysicianInput): PhysicianInput {
  return { drName: input.drName, specialtyName: input.specialtyName, hospitalId: input.hospitalId };
}

function caseUpdateBody(update: CaseUpdate): CaseUpdate {
  const body: CaseUpdate = {};
  if (update.specialistId !== undefined && update.specialistId !== null) body.specialistId = update.specialistId;
  if (update.status !== undefined && update.status !== null) body.status = update.status;
  if (update.queueNumber !== undefined && update.queueNumber !== null) body.queueNumber = update.queueNumber;
  return body;
}

// The case list is polled: its screen tells a failure once per outage, where the wrapper's notice
// would come back with every failed attempt, every 20 s.
const emergencyRoomQuietCall = createAreaCall(() => undefined);

export interface CallNotices {
  /** The caller tells the user of a failure itself; the call raises it without a notice. */
  quiet?: boolean;
}

// Every call of the emergency-room area, each with its failure text; writes go through
// emergencyRoomWrite so that a refused change never reads as done.
export const EmergencyRoomApi = {
  createSpecialist: (input: PhysicianInput) =>
    emergencyRoomWrite(emergencyRoomClient.post("physicians", physicianBody(input)), "Failed to create physician"),

  getPhysicians: (page = 1, limit = 10, filters: PhysicianFilters = {}) =>
    emergencyRoomCall(
      emergencyRoomClient.get<Paged<Physician>>("physicians", physiciansQuery(page, limit, filters)),
      "Failed to fetch physicians",
    ),

  updatePhysician: (id: number, input: PhysicianInput) =>
    emergencyRoomWrite(
      emergencyRoomClient.patch(`physicians/${id}`, physicianBody(input)),
      "Failed to update physician",
    ),

  erDeleteSpecialist: (id: number) =>
    emergencyRoomWrite(emergencyRoomClient.delete(`physicians/${id}`), "Failed to delete physician"),

  getSpecialistNames: () =>
    emergencyRoomCall(
      emergencyRoomClient.get<ApiEnvelope<SpecialistName[]>>("physicians/names"),
      "Failed to fetch specialists",
    ),

  getCasesWithDetails: (page = 1, limit = 10, filters: CaseFilters = {}, { quiet = false }: CallNotices = {}) =>
    (quiet ? emergencyRoomQuietCall : emergencyRoomCall)(
      emergencyRoomClient.get<Paged<EmergencyCase>>("emergency-cases", casesQuery(page, limit, filters)),
      "Failed to fetch emergency cases",
    ),

  updateEmergencyCase: (id: number, update: CaseUpdate) =>
    emergencyRoomWrite(
      emergencyRoomClient.patch(`emergency-cases/${id}`, caseUpdateBody(update)),
      "Failed to update emergency case",
    ),

  deleteEmergencyCase: (id: number) =>
    emergencyRoomWrite(emergencyRoomClient.delete(`emergency-cases/${id}`), "Failed to delete emergency case"),

  getHospitals: () =>
    emergencyRoomCall(emergencyRoomClient.get<ApiEnvelope<Hospital[]>>("hospitals"), "Failed to fetch hospitals"),

  getErReports: () =>
    emergencyRoomCall(
      emergencyRoomClient.get<ApiEnvelope<ErGeneralReport>>("reports/general"),
      "Failed to fetch emergency room report",
    ),

  getErPatientReports: () =>
    emergencyRoomCall(
      emergencyRoomClient.get<ApiEnvelope<ErPatientReport>>("reports/patients"),
      "Failed to fetch emergency room patient report",
    ),

  getErSpecialistReports: () =>
    emergencyRoomCall(
      emergencyRoomClient.get<ApiEnvelope<ErPhysicianReport>>("reports/physicians"),
      "Failed to fetch emergency room specialist report",
    ),

  // The rest of the area: no screen calls these, and their answers are passed back unread.
  getAllEmergencyRooms: (page = 1, limit = 10, filters: EmergencyRoomFilters = {}) =>
    emergencyRoomCall(
      emergencyRoomClient.get<Paged<unknown>>("", emergencyRoomsQuery(page, limit, filters)),
      "Failed to fetch emergency rooms",
    ),

  getEmergencyRoomsByHospital: (hospitalId: number) =>
    emergencyRoomCall(
      emergencyRoomClient.get<ApiEnvelope>(`hospital/${hospitalId}`),
      "Failed to fetch hospital emergency rooms",
    ),

  getNearbyEmergencyRooms: (latitude: number, longitude: number, radius?: number) =>
    emergencyRoomCall(
      emergencyRoomClient.get<ApiEnvelope>("nearby", nearbyQuery(latitude, longitude, radius)),
      "Failed to fetch nearby emergency rooms",
    ),
};

/** A page of a list as the screens read it from the cache. */
export interface ListPage<T> {
  rows: T[];
  pagination?: Pagination;
}

export function toListPage<T>(answer: Paged<T> | ApiEnvelope<T[] | null> | null | undefined): ListPage<T> {
  return { rows: listOf(answer), pagination: answer?.meta?.pagination };
}

export const ALL = "all";

/** The case filters as the screen's selects hold them ("all" or a value) turned into the call's filters. */
export function caseFilters(statusFilter: string, hospitalFilter: string): CaseFilters {
  const filters: CaseFilters = { status: statusFilter === ALL ? "" : statusFilter };
  if (hospitalFilter !== ALL) filters.hospitalId = Number.parseInt(hospitalFilter, 10);
  return filters;
}

export const CASES_REFRESH_MS = 20_000;

// Once the session is gone every poll would only fail; the screen sends the user to sign in.
export function casesRefreshInterval(): number | false {
  return useSessionStore.getState().accessToken ? CASES_REFRESH_MS : false;
}

function reportKey<Name extends string>(name: Name, language?: string): readonly [Name] | readonly [Name, string] {
  return language === undefined ? [name] : [name, language];
}

// Both workspaces use the hospital names for answers of different shape; the cache is emptied at
// every sign-in and sign-out, so one account's entry never reaches the other.
export const emergencyRoomKeys = {
  hospitalsNames: () => ["hospitals-names"] as const,
  hospitalsList: () => ["hospitals-list"] as const,
  /** Invalidating this prefix marks every page and search of the physicians list stale. */
  physiciansAll: () => ["physicians"] as const,
  physicians: (pageIndex: number, pageSize: number, searchText: string) =>
    ["physicians", pageIndex, pageSize, searchText] as const,
  /** Invalidating this prefix marks every page and filter of the case list stale. */
  emergencyCasesAll: () => ["emergency-cases"] as const,
  emergencyCases: (pageIndex: number, pageSize: number, statusFilter: string, hospitalFilter: string) =>
    ["emergency-cases", pageIndex, pageSize, statusFilter, hospitalFilter] as const,
  specialistsNames: () => ["specialists-names"] as const,
  // Reports hold day names in the language they were asked in, so each language has its own
  // entry; without a language the key is the prefix that a change invalidates for both.
  generalReport: (language?: string) => reportKey("emergency-room-reports", language),
  patientReport: (language?: string) => reportKey("emergency-room-patient-reports", language),
  physicianReport: (language?: string) => reportKey("emergency-room-physician-reports", language),
};

export const emergencyRoomQueries = {
  /** The whole answer, shared by the physician dialogs. */
  hospitalsNames: () =>
    queryOptions({ queryKey: emergencyRoomKeys.hospitalsNames(), queryFn: EmergencyRoomApi.getHospitals }),
  /** The hospitals alone, as the case filters offer them. */
  hospitalsList: () =>
    queryOptions({
      queryKey: emergencyRoomKeys.hospitalsList(),
      queryFn: async () => listOf(await EmergencyRoomApi.getHospitals()),
    }),
  /** The key keeps the search text as typed; the call gets it trimmed, and only when something is left. */
  physicians: (pageIndex: number, pageSize: number, searchText: string) =>
    queryOptions({
      queryKey: emergencyRoomKeys.physicians(pageIndex, pageSize, searchText),
      queryFn: async () => {
        const drName = searchText.trim();
        const answer = await EmergencyRoomApi.getPhysicians(pageIndex + 1, pageSize, drName ? { drName } : {});
        return toListPage(answer);
      },
    }),
  /** The key keeps the selects' values; the call gets them as filters. Failures are the screen's to tell. */
  emergencyCases: (pageIndex: number, pageSize: number, statusFilter: string, hospitalFilter: string) =>
    queryOptions({
      queryKey: emergencyRoomKeys.emergencyCases(pageIndex, pageSize, statusFilter, hospitalFilter),
      queryFn: async () => {
        const filters = caseFilters(statusFilter, hospitalFilter);
        const answer = await EmergencyRoomApi.getCasesWithDetails(pageIndex + 1, pageSize, filters, { quiet: true });
        return toListPage(answer);
      },
      refetchInterval: casesRefreshInterval,
      refetchIntervalInBackground: false,
    }),
  /** The whole answer; the case dialog loads it when it opens. */
  specialistsNames: () =>
    queryOptions({ queryKey: emergencyRoomKeys.specialistsNames(), queryFn: EmergencyRoomApi.getSpecialistNames }),
  /** The service answers in the language of the request's header, which is the interface language. */
  generalReport: (language: string) =>
    queryOptions({ queryKey: emergencyRoomKeys.generalReport(language), queryFn: EmergencyRoomApi.getErReports }),
  patientReport: (language: string) =>
    queryOptions({
      queryKey: emergencyRoomKeys.patientReport(language),
      queryFn: EmergencyRoomApi.getErPatientReports,
    }),
  physicianReport: (language: string) =>
    queryOptions({
      queryKey: emergencyRoomKeys.physicianReport(language),
      queryFn: EmergencyRoomApi.getErSpecialistReports,
    }),
};

export type EmergencyRoomChange =
  "physicianCreated" | "physicianUpdated" | "physicianDeleted" | "caseUpdated" | "caseDeleted";

// A deleted physician or case also changes the report figures.
export const STALE_AFTER: Record<EmergencyRoomChange, readonly QueryKey[]> = {
  physicianCreated: [emergencyRoomKeys.physiciansAll(), emergencyRoomKeys.physicianReport()],
  physicianUpdated: [emergencyRoomKeys.physiciansAll()],
  physicianDeleted: [emergencyRoomKeys.physiciansAll(), emergencyRoomKeys.physicianReport()],
  caseUpdated: [
    emergencyRoomKeys.emergencyCasesAll(),
    emergencyRoomKeys.generalReport(),
    emergencyRoomKeys.patientReport(),
  ],
  caseDeleted: [
    emergencyRoomKeys.emergencyCasesAll(),
    emergencyRoomKeys.generalReport(),
    emergencyRoomKeys.patientReport(),
  ],
};

// The case dialog's physician choices must never offer a physician that is gone or miss a new one.
// A stale entry is still shown while it reloads, so these are emptied instead, and the dialog
// says Loading... until the fresh names have come.
export const EMPTIED_AFTER: Record<EmergencyRoomChange, readonly QueryKey[]> = {
  physicianCreated: [emergencyRoomKeys.specialistsNames()],
  physicianUpdated: [emergencyRoomKeys.specialistsNames()],
  physicianDeleted: [emergencyRoomKeys.specialistsNames()],
  caseUpdated: [],
  caseDeleted: [],
};

/** Marks every entry a change made stale and empties those that must not be shown stale; the entries on screen reload at once. */
export async function invalidateAfter(queryClient: QueryClient, change: EmergencyRoomChange): Promise<void> {
  await Promise.all([
    ...STALE_AFTER[change].map((queryKey) => queryClient.invalidateQueries({ queryKey })),
    ...EMPTIED_AFTER[change].map((queryKey) => queryClient.resetQueries({ queryKey })),
  ]);
}
