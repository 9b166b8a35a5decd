/** A page as a list's own call answers it: its rows, and the list's size when the service tells it. */
export interface FetchedPage<T> {
  rows: readonly T[];
  pagination?: { total_pages: number; total_count: number };
}

/** The service serves at most this many records a page. */
export const EXPORT_PAGE_SIZE = 100;

/** Raised when the user stopped the export; nothing is saved. */
export class ExportCancelled extends Error {
  constructor() {
    super("The export was cancelled");
    this.name = "ExportCancelled";
  }
}

export interface FetchAllOptions {
  signal?: AbortSignal;
  /** Called after each page with the records fetched so far and the list's size. */
  onProgress?: (fetched: number, total: number) => void;
}

function stopIfCancelled(signal: AbortSignal | undefined): void {
  if (signal?.aborted) throw new ExportCancelled();
}

/**
 * Every record of a list, page after page with the list's own call (pages count from 1), until the
 * last page the service names. A failed page fails the whole: a part of a list must never pass for all of it.
 */
export async function fetchAllPages<T>(
  fetchPage: (page: number, limit: number) => Promise<FetchedPage<T>>,
  { signal, onProgress }: FetchAllOptions = {},
): Promise<T[]> {
  const records: T[] = [];
  for (let page = 1; ; page += 1) {
    stopIfCancelled(signal);
    const answer = await fetchPage(page, EXPORT_PAGE_SIZE);
    stopIfCancelled(signal);
    records.push(...answer.rows);
    const totalPages = answer.pagination?.total_pages ?? page;
    onProgress?.(records.length, Math.max(answer.pagination?.total_count ?? records.length, records.length));
    // A page shorter than asked is the last one even if the count grew meanwhile.
    if (page >= totalPages || answer.rows.length < EXPORT_PAGE_SIZE) return records;
  }
}
