import { LIST_PAGE_SIZE, pageParameters, type QueryParameters } from "../../core";
import type { EmergencyRoomFilters } from "./records";

export function emergencyRoomsQuery(
  page = 1,
  limit = LIST_PAGE_SIZE,
  filters: EmergencyRoomFilters = {},
): QueryParameters {
  const query = pageParameters(page, limit);
  if (filters.name) query.userName = filters.name;
  return query;
}
