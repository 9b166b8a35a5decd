/**
 * The page to show instead, when an answer says the list ends before the current page (its last
 * rows were deleted, here or elsewhere). An empty list (0 pages) keeps the page it asked for.
 */
export function pageWithinList(currentPage: number, totalPages: number | undefined): number {
  return totalPages !== undefined && totalPages >= 1 && totalPages < currentPage ? totalPages : currentPage;
}
