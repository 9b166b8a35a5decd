export { Pagination, pageSummary, pageWindow, type PageSummary, type PaginationProps } from "./Pagination";
export { pageWithinList } from "./pageWithinList";
export { usePagedSearch, type PagedSearch } from "./usePagedSearch";
