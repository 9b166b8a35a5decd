import {
  LIST_PAGE_SIZE,
  organizationCall,
  organizationClient,
  organizationWrite,
  type ApiEnvelope,
  type Hospital,
  type Paged,
} from "../../core";
import { useSessionStore } from "../../core/session";
import { areaSession, areaSessionCalls } from "./areaSession";
import { emergencyRoomsQuery } from "./queryParameters";
import type {
  EmergencyRoom,
  EmergencyRoomChanges,
  EmergencyRoomFilters,
  EmergencyRoomType,
  HospitalErReports,
  NewEmergencyRoom,
  OrganizationOverviewReport,
} from "./records";

function signedInOrganizationId(): number {
  const id = (useSessionStore.getState().organization as { id?: unknown } | null)?.id;
  return typeof id === "number" ? id : 0;
}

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

  getOrganizationEmergencyRooms: (page = 1, limit = LIST_PAGE_SIZE, filters: EmergencyRoomFilters = {}) =>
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

  refreshAccessToken: areaSessionCalls.refreshAccessToken,

  login: areaSession.login,
  logout: areaSession.logout,
  isLoggedIn: areaSession.isLoggedIn,
  getAccessToken: areaSession.getAccessToken,
  getCurrentOrganizationId: areaSession.getCurrentOrganizationId,
};
