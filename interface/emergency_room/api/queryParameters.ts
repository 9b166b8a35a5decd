import { LIST_PAGE_SIZE, pageParameters, type QueryParameters } from "../../core";
import type { CaseFilters, PhysicianFilters } from "./records";

// A missing value, an empty text and the number 0 all mean "no filter".
function withFilter(query: QueryParameters, name: string, value: string | number | null | undefined): void {
  if (value === undefined || value === null || value === "") return;
  if (typeof value === "number" && (value === 0 || !Number.isFinite(value))) return;
  query[name] = String(value);
}

// The service matches names in lower case; the caller's spaces are its own business.
export function physiciansQuery(page = 1, limit = LIST_PAGE_SIZE, filters: PhysicianFilters = {}): QueryParameters {
  const query = pageParameters(page, limit);
  withFilter(query, "hospitalId", filters.hospitalId);
  withFilter(query, "drName", filters.drName?.toLowerCase());
  withFilter(query, "specialtyName", filters.specialtyName?.toLowerCase());
  return query;
}

export function casesQuery(page = 1, limit = LIST_PAGE_SIZE, filters: CaseFilters = {}): QueryParameters {
  const query = pageParameters(page, limit);
  withFilter(query, "status", filters.status);
  withFilter(query, "hospitalId", filters.hospitalId);
  return query;
}

export const ALL = "all";

/** The case filters as the screen's selects hold them ("all" or a value) turned into the call's filters. */
export function caseFilters(statusFilter: string, hospitalFilter: string): CaseFilters {
  const filters: CaseFilters = { status: statusFilter === ALL ? "" : statusFilter };
  if (hospitalFilter !== ALL) filters.hospitalId = Number.parseInt(hospitalFilter, 10);
  return filters;
}
