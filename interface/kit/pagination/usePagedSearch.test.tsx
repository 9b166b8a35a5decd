// @vitest-environment jsdom
import { act, renderHook } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { usePagedSearch } from "./usePagedSearch";

// As a screen uses it: the page count of the latest answer is checked on every draw.
function pagedList(initialTotal: number | undefined) {
  return renderHook(
    ({ totalPages }: { totalPages: number | undefined }) => {
      const paging = usePagedSearch();
      paging.keepWithin(totalPages);
      return paging;
    },
    { initialProps: { totalPages: initialTotal } },
  );
}

describe("paged search", () => {
  it("starts on the first page with no search, and a new search goes back to the first page", () => {
    const { result } = pagedList(5);
    expect(result.current).toMatchObject({ currentPage: 1, searchText: "" });
    act(() => result.current.setCurrentPage(4));
    expect(result.current.currentPage).toBe(4);
    act(() => result.current.search("salem"));
    expect(result.current).toMatchObject({ currentPage: 1, searchText: "salem" });
  });

  it("moves to the last page when the list ends before the current one, and never up", () => {
    const { result, rerender } = pagedList(5);
    act(() => result.current.setCurrentPage(5));
    rerender({ totalPages: 3 });
    expect(result.current.currentPage).toBe(3);
    // An answer not in yet, or an empty list, leaves the page as it is.
    rerender({ totalPages: undefined });
    expect(result.current.currentPage).toBe(3);
    rerender({ totalPages: 0 });
    expect(result.current.currentPage).toBe(3);
    rerender({ totalPages: 8 });
    expect(result.current.currentPage).toBe(3);
  });
});
