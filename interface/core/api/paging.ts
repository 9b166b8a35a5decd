import type { QueryParameters } from "./ServiceClient";

/** Rows per page of every list screen. */
export const LIST_PAGE_SIZE = 10;

/** The service counts pages from one. */
export function pageParameters(page: number, limit: number): QueryParameters {
  return { page: String(page), limit: String(limit) };
}
