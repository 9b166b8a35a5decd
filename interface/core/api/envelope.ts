export interface ApiError {
  message: string;
  code: string;
  statusCode: number;
}

export interface Pagination {
  total_pages: number;
  total_count: number;
  [other: string]: unknown;
}

export interface ApiMeta {
  timestamp: string;
  requestId: string;
  pagination?: Pagination;
}

export interface ApiEnvelope<T = unknown> {
  success: boolean;
  data: T;
  error?: ApiError;
  meta: ApiMeta;
}

// A list call's envelope: the page's records, with the totals in meta.pagination.
export interface Paged<T> extends ApiEnvelope<T[]> {
  meta: ApiMeta & { pagination: Pagination };
}

export function isEnvelope(value: unknown): value is ApiEnvelope {
  return typeof value === "object" && value !== null && typeof (value as ApiEnvelope).success === "boolean";
}

// Screens read lists from the cache already unwrapped; an answer without a list is an empty one.
export function listOf<T>(envelope: ApiEnvelope<T[] | null> | null | undefined): T[] {
  return Array.isArray(envelope?.data) ? envelope.data : [];
}
