import { queryOptions } from "@tanstack/react-query";
import { listOf, type ApiEnvelope, type Paged, type Pagination } from "../../core";
import { useSessionStore } from "../../core/session";
import { EmergencyRoomApi } from "./calls";
import { emergencyRoomKeys } from "./keys";
import { caseFilters } from "./queryParameters";

/** A page of a list as the screens read it from the cache. */
export interface ListPage<T> {
  rows: T[];
  pagination?: Pagination;
}

export function toListPage<T>(answer: Paged<T> | ApiEnvelope<T[] | null> | null | undefined): ListPage<T> {
  return { rows: listOf(answer), pagination: answer?.meta?.pagination };
}

export const CASES_REFRESH_MS = 20_000;

// Once the session is gone every poll would only fail; the screen sends the user to sign in.
export function casesRefreshInterval(): number | false {
  return useSessionStore.getState().accessToken ? CASES_REFRESH_MS : false;
}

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
