// @vitest-environment node
import { describe, expect, it } from "vitest";
import { EXPORT_PAGE_SIZE, ExportCancelled, fetchAllPages, type FetchedPage } from "./fetchAllPages";

// A list of `total` numbered records served `limit` at a time, as the service pages it.
function servedList(total: number, { failOnPage }: { failOnPage?: number } = {}) {
  const asked: { page: number; limit: number }[] = [];
  const fetchPage = async (page: number, limit: number): Promise<FetchedPage<number>> => {
    asked.push({ page, limit });
    if (page === failOnPage) throw new Error("Failed to fetch emergency cases");
    const first = (page - 1) * limit;
    const rows = Array.from({ length: Math.max(0, Math.min(limit, total - first)) }, (_, i) => first + i + 1);
    return { rows, pagination: { total_pages: Math.ceil(total / limit), total_count: total } };
  };
  return { asked, fetchPage };
}

describe("fetching every page of a list", () => {
  it.each([
    [0, 1],
    [1, 1],
    [99, 1],
    [100, 1],
    [101, 2],
    [412, 5],
  ])("%i records take %i calls of 100, in order, and come back whole", async (total, calls) => {
    const { asked, fetchPage } = servedList(total);
    const progress: [number, number][] = [];
    const records = await fetchAllPages(fetchPage, { onProgress: (fetched, of) => progress.push([fetched, of]) });
    expect(records).toEqual(Array.from({ length: total }, (_, i) => i + 1));
    expect(asked).toEqual(Array.from({ length: calls }, (_, i) => ({ page: i + 1, limit: EXPORT_PAGE_SIZE })));
    expect(progress.at(-1)).toEqual([total, total]);
    expect(progress).toHaveLength(calls);
  });

  it("tells the progress after each page: 100, 200 … of the list's size", async () => {
    const { fetchPage } = servedList(250);
    const progress: [number, number][] = [];
    await fetchAllPages(fetchPage, { onProgress: (fetched, total) => progress.push([fetched, total]) });
    expect(progress).toEqual([
      [100, 250],
      [200, 250],
      [250, 250],
    ]);
  });

  it("fails whole when a page fails part-way, with the page's own words", async () => {
    const { asked, fetchPage } = servedList(412, { failOnPage: 3 });
    await expect(fetchAllPages(fetchPage)).rejects.toThrow("Failed to fetch emergency cases");
    expect(asked.map((call) => call.page)).toEqual([1, 2, 3]);
  });

  it.each([
    ["before the first page", 0],
    ["after the second page", 2],
  ])("stops when cancelled %s and asks for no further page", async (_, cancelAfter) => {
    const { asked, fetchPage } = servedList(412);
    const controller = new AbortController();
    if (cancelAfter === 0) controller.abort();
    const fetching = fetchAllPages(fetchPage, {
      signal: controller.signal,
      onProgress: (fetched) => {
        if (fetched === cancelAfter * EXPORT_PAGE_SIZE) controller.abort();
      },
    });
    await expect(fetching).rejects.toBeInstanceOf(ExportCancelled);
    expect(asked).toHaveLength(cancelAfter);
  });

  it("counts a cancel that comes while a page is on its way, dropping that page", async () => {
    const controller = new AbortController();
    let calls = 0;
    const fetchPage = async (): Promise<FetchedPage<number>> => {
      calls += 1;
      controller.abort();
      return { rows: Array(100).fill(1), pagination: { total_pages: 4, total_count: 400 } };
    };
    const progress: number[] = [];
    const fetching = fetchAllPages(fetchPage, { signal: controller.signal, onProgress: (n) => progress.push(n) });
    await expect(fetching).rejects.toBeInstanceOf(ExportCancelled);
    expect(calls).toBe(1);
    expect(progress).toEqual([]);
  });

  it("ends on a short page even when the count grew meanwhile, and never reports fewer than it has", async () => {
    const pages: FetchedPage<number>[] = [
      { rows: Array(100).fill(1), pagination: { total_pages: 2, total_count: 150 } },
      { rows: Array(60).fill(2), pagination: { total_pages: 3, total_count: 260 } },
    ];
    const progress: [number, number][] = [];
    const records = await fetchAllPages(async (page) => pages[page - 1], {
      onProgress: (fetched, total) => progress.push([fetched, total]),
    });
    expect(records).toHaveLength(160);
    expect(progress).toEqual([
      [100, 150],
      [160, 260],
    ]);
  });

  it("takes an answer without paging as the only page", async () => {
    const records = await fetchAllPages(async () => ({ rows: Array(100).fill(7) }));
    expect(records).toHaveLength(100);
  });
});
