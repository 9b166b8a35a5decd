import { queryOptions } from "@tanstack/react-query";
import { emergencyRoomCall, emergencyRoomClient, listOf, type ApiEnvelope, type Hospital } from "../core";

// Every call of the emergency-room area, each with its failure text; writes go through
// emergencyRoomWrite so that a refused change never reads as done.
export const EmergencyRoomApi = {
  getHospitals: () =>
    emergencyRoomCall(emergencyRoomClient.get<ApiEnvelope<Hospital[]>>("hospitals"), "Failed to fetch hospitals"),
};

// Both workspaces use these names for answers of different shape; the cache is emptied at every
// sign-in and sign-out, so one account's entry never reaches the other.
export const emergencyRoomKeys = {
  hospitalsNames: () => ["hospitals-names"] as const,
  hospitalsList: () => ["hospitals-list"] as const,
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
};
