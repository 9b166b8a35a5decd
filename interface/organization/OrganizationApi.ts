import { queryOptions, type QueryClient } from "@tanstack/react-query";
import {
  listOf,
  organizationCall,
  organizationClient,
  organizationWrite,
  type ApiEnvelope,
  type Hospital,
  type NameTranslation,
  type Paged,
  type Pagination,
  type QueryParameters,
} from "../core";
import { authService } from "../core/auth/sharedAuthService";
import { useSessionStore } from "../core/session";
import { createOrganizationSession, type OrganizationCredentials } from "./organizationSession";

export type { OrganizationCredentials } from "./organizationSession";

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

export interface CaseChartPoint {
  day: string;
  totalCases: number;
  totalAdmittedCases: number;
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

export interface OrganizationFilters {
  name?: string;
  subscriptionPlanId?: number;
  hasSubscription?: boolean;
}

function pageParameters(page: number, limit: number): QueryParameters {
  return { page: String(page), limit: String(limit) };
}

export function emergencyRoomsQuery(page = 1, limit = 10, filters: EmergencyRoomFilters = {}): QueryParameters {
  const query = pageParameters(page, limit);
  if (filters.name) query.userName = filters.name;
  return query;
}

export function organizationsQuery(page = 1, limit = 10, filters: OrganizationFilters = {}): QueryParameters {
  const query = pageParameters(page, limit);
  if (filters.name) query.name = filters.name;
  if (filters.subscriptionPlanId) query.subscriptionPlanId = String(filters.subscriptionPlanId);
  if (filters.hasSubscription !== undefined) query.hasSubscription = String(filters.hasSubscription);
  return query;
}

function signedInOrganizationId(): number {
  const id = (useSessionStore.getState().organization as { id?: unknown } | null)?.id;
  return typeof id === "number" ? id : 0;
}

const areaCalls = {
  // A 401 here refuses the area's own credentials or token; curing it with the signed-in
  // session's refresh would sign that session out when the cure fails.
  login: (credentials: OrganizationCredentials) =>
    organizationCall(
      organizationClient.post("login", credentials, undefined, { refreshOnUnauthorized: false }),
      "Login failed",
    ),
  refreshAccessToken: (refreshToken: string) =>
    organizationCall(
      organizationClient.post<ApiEnvelope<{ accessToken: string; refreshToken: string }>>(
        "refresh-token",
        { refreshToken },
        undefined,
        { refreshOnUnauthorized: false },
      ),
      "Failed to refresh token",
    ),
};

const areaSession = createOrganizationSession({
  auth: authService,
  session: useSessionStore,
  signIn: areaCalls.login,
  reloadAt: (path) => window.location.assign(path),
});

// Every call of the organization area, each with its failure text; writes go through
// organizationWrite so that a refused change never reads as done.
export const OrganizationApi = {
  getHospitalNames: () =>
    organizationCall(
      organizationClient.get<ApiEnvelope<Hospital[]>>("hospitals/names"),
      "Failed to fetch hospital names",
    ),

  getEmergencyRoomTypes: (language: string) =>
    organizationCall(
      organizationClient.get<ApiEnvelope<EmergencyRoomType[]>>("emergency-room-types", { lang: language }),
      "Failed to fetch Emergency Rooms Types",
    ),

  getOrganizationEmergencyRooms: (page = 1, limit = 10, filters: EmergencyRoomFilters = {}) =>
    organizationCall(
      organizationClient.get<Paged<EmergencyRoom>>("emergency-rooms", emergencyRoomsQuery(page, limit, filters)),
      "Failed to fetch emergency rooms",
    ),

  createEmergencyRoom: (account: NewEmergencyRoom) =>
    organizationWrite(
      organizationClient.post("emergency-rooms", {
        standardTypeId: account.standardTypeId,
        userName: account.userName,
        password: account.password,
        hospitalId: account.hospitalId,
        latitude: account.latitude,
        longitude: account.longitude,
        organizationId: signedInOrganizationId(),
      }),
      "Failed to create emergency room",
    ),

  updateEmergencyRoom: (id: number, changes: EmergencyRoomChanges) =>
    organizationWrite(
      organizationClient.patch(`emergency-rooms/${id}`, {
        standardTypeId: changes.standardTypeId,
        hospitalId: changes.hospitalId,
        latitude: changes.latitude,
        longitude: changes.longitude,
      }),
      "Failed to update emergency room",
    ),

  updateEmergencyRoomPassword: (id: number, password: string) =>
    organizationWrite(
      organizationClient.patch(`emergency-rooms/${id}/password`, { password }),
      "Failed to update password",
    ),

  deleteEmergencyRoom: (id: number) =>
    organizationWrite(organizationClient.delete(`emergency-rooms/${id}`), "Failed to delete emergency room"),

  getOrganizationErReports: (hospitalId: number) =>
    organizationCall(
      organizationClient.get<ApiEnvelope<HospitalErReports>>(`reports/hospitals/${hospitalId}`),
      "Failed to fetch organization Emergency Rooms reports",
    ),

  getAllOrganizationErReports: () =>
    organizationCall(
      organizationClient.get<ApiEnvelope<OrganizationOverviewReport>>("reports"),
      "Failed to fetch organization Emergency Rooms reports",
    ),

  // The rest of the area: no screen calls these, and their answers are passed back unread.
  create: (organization: Record<string, unknown>) =>
    organizationWrite(organizationClient.post("", organization), "Failed to create organization"),

  getOrganization: (id: number) =>
    organizationCall(organizationClient.get<ApiEnvelope>(`${id}`), "Failed to fetch organization"),

  updateOrganization: (id: number, fields: Record<string, unknown>) =>
    organizationWrite(organizationClient.put(`${id}`, fields), "Failed to update organization"),

  changePassword: (oldPassword: string, newPassword: string) =>
    organizationWrite(
      organizationClient.put("change-password", { oldPassword, newPassword }),
      "Failed to change password",
    ),

  deleteOrganization: (id: number) =>
    organizationWrite(organizationClient.delete(`${id}`), "Failed to delete organization"),

  getAllOrganizations: (page = 1, limit = 10, filters: OrganizationFilters = {}) =>
    organizationCall(
      organizationClient.get<Paged<unknown>>("", organizationsQuery(page, limit, filters)),
      "Failed to fetch organizations",
    ),

  renewSubscription: (id: number, newPlanId?: number) =>
    organizationWrite(
      organizationClient.post(`${id}/renew-subscription`, { newPlanId: newPlanId || 0 }),
      "Failed to renew subscription",
    ),

  checkSubscriptionStatus: (id: number) =>
    organizationCall(
      organizationClient.get<ApiEnvelope>(`${id}/subscription-status`),
      "Failed to check subscription status",
    ),

  getExpiringSubscriptions: (daysThreshold = 7) =>
    organizationCall(
      organizationClient.get<ApiEnvelope>("expiring-subscriptions", { daysThreshold: String(daysThreshold) }),
      "Failed to fetch expiring subscriptions",
    ),

  refreshAccessToken: areaCalls.refreshAccessToken,

  login: areaSession.login,
  logout: areaSession.logout,
  isLoggedIn: areaSession.isLoggedIn,
  getAccessToken: areaSession.getAccessToken,
  getCurrentOrganizationId: areaSession.getCurrentOrganizationId,
};

/** A page of the accounts list as the screen reads it from the cache. */
export interface EmergencyRoomPage {
  rooms: (EmergencyRoom & { latitude: number; longitude: number })[];
  pagination?: Pagination;
}

// The service may send coordinates as numbers or decimal strings; reading the text form covers both.
function toDegrees(value: unknown): number {
  return Number.parseFloat(String(value));
}

export function toEmergencyRoomPage(answer: Paged<EmergencyRoom> | null | undefined): EmergencyRoomPage {
  return {
    rooms: listOf(answer).map((room) => ({
      ...room,
      latitude: toDegrees(room.latitude),
      longitude: toDegrees(room.longitude),
    })),
    pagination: answer?.meta?.pagination,
  };
}

export const EMERGENCY_ROOMS_FRESH_MS = 5_000;

// Both workspaces use the hospital names for answers of different shape; the cache is emptied at
// every sign-in and sign-out, so one account's entry never reaches the other.
export const organizationKeys = {
  hospitalsNames: () => ["hospitals-names"] as const,
  hospitalsList: () => ["hospitals-list"] as const,
  erTypes: (language: string) => ["er-types", language] as const,
  /** Invalidating this prefix marks every page and search of the accounts list stale. */
  emergencyRoomsAll: () => ["emergencyRooms"] as const,
  emergencyRooms: (pageIndex: number, pageSize: number, searchText: string) =>
    ["emergencyRooms", pageIndex, pageSize, searchText] as const,
  /** Invalidating this prefix marks every report of the organization stale, in either language. */
  erReportsAll: () => ["organization-er-reports"] as const,
  // Room and day names come in the language they were asked in, so each language has its own entry.
  hospitalErReports: (hospital: string, language: string) => ["organization-er-reports", hospital, language] as const,
  allErReports: (language: string) => ["organization-er-reports", language] as const,
};

export const organizationQueries = {
  /** The whole answer, shared by the account forms. */
  hospitalsNames: () =>
    queryOptions({ queryKey: organizationKeys.hospitalsNames(), queryFn: OrganizationApi.getHospitalNames }),
  /** The hospitals alone, as the dashboard lists them. */
  hospitalsList: () =>
    queryOptions({
      queryKey: organizationKeys.hospitalsList(),
      queryFn: async () => listOf(await OrganizationApi.getHospitalNames()),
    }),
  /** Type names come in the language asked for, so each language has its own entry. */
  erTypes: (language: string) =>
    queryOptions({
      queryKey: organizationKeys.erTypes(language),
      queryFn: async () => listOf(await OrganizationApi.getEmergencyRoomTypes(language)),
    }),
  /** The key keeps the search text as typed; the call gets it trimmed, and only when something is left. */
  emergencyRooms: (pageIndex: number, pageSize: number, searchText: string) =>
    queryOptions({
      queryKey: organizationKeys.emergencyRooms(pageIndex, pageSize, searchText),
      queryFn: async () => {
        const name = searchText.trim();
        const answer = await OrganizationApi.getOrganizationEmergencyRooms(
          pageIndex + 1,
          pageSize,
          name ? { name } : {},
        );
        return toEmergencyRoomPage(answer);
      },
      staleTime: EMERGENCY_ROOMS_FRESH_MS,
      retry: 1,
      refetchOnWindowFocus: false,
    }),
  /** The selected hospital arrives as the select's text; no request runs while none is selected. */
  hospitalErReports: (hospital: string, language: string) =>
    queryOptions({
      queryKey: organizationKeys.hospitalErReports(hospital, language),
      queryFn: () => OrganizationApi.getOrganizationErReports(Number.parseInt(hospital, 10)),
      enabled: hospital !== "",
    }),
  allErReports: (language: string) =>
    queryOptions({
      queryKey: organizationKeys.allErReports(language),
      queryFn: OrganizationApi.getAllOrganizationErReports,
    }),
};

/**
 * An account created, deleted or given other details changes the accounts list and the report
 * figures of the organization; a room that is gone must not stay on the dashboard.
 */
export async function invalidateAfterAccountChange(queryClient: QueryClient): Promise<void> {
  await Promise.all(
    [organizationKeys.emergencyRoomsAll(), organizationKeys.erReportsAll()].map((queryKey) =>
      queryClient.invalidateQueries({ queryKey }),
    ),
  );
}
