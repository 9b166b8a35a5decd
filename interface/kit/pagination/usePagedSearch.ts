import { useCallback, useState } from "react";
import { pageWithinList } from "./pageWithinList";

export interface PagedSearch {
  /** One-based, as the page buttons count. */
  currentPage: number;
  setCurrentPage: (page: number) => void;
  searchText: string;
  /** A new search starts again from the first page. */
  search: (text: string) => void;
  /**
   * Call while drawing with the latest answer's page count. When the list now ends before the
   * current page (its last rows were deleted, here or elsewhere) it moves to the last page, so the
   * empty page past the end is never shown; the page only ever goes down.
   */
  keepWithin: (totalPages: number | undefined) => void;
}

/** The page and the search text of a paged list screen. */
export function usePagedSearch(): PagedSearch {
  const [currentPage, setCurrentPage] = useState(1);
  const [searchText, setSearchText] = useState("");

  const search = useCallback((text: string) => {
    setSearchText(text);
    setCurrentPage(1);
  }, []);

  const keepWithin = (totalPages: number | undefined) => {
    const pageInList = pageWithinList(currentPage, totalPages);
    if (pageInList !== currentPage) setCurrentPage(pageInList);
  };

  return { currentPage, setCurrentPage, searchText, search, keepWithin };
}
