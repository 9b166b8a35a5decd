import { queryOptions } from "@tanstack/react-query";
import { listOf, type Paged } from "../../core";
import { OrganizationApi } from "./calls";
import { organizationKeys } from "./keys";
import type { EmergencyRoom, EmergencyRoomPage } from "./records";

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
