import { queryOptions } from "@tanstack/react-query";
import { listOf, organizationCall, organizationClient, type ApiEnvelope, type Hospital } from "../core";

// Every call of the organization area, each with its failure text; writes go through
// organizationWrite so that a refused change never reads as done.
export const OrganizationApi = {
  getHospitalNames: () =>
    organizationCall(organizationClient.get<ApiEnvelope<Hospital[]>>("hospitals/names"), "Failed to fetch hospital names"),
};

// Both workspaces use these names for answers of different shape; the cache is emptied at every
// sign-in and sign-out, so one account's entry never reaches the other.
export const organizationKeys = {
  hospitalsNames: () => ["hospitals-names"] as const,
  hospitalsList: () => ["hospitals-list"] as const,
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
};
