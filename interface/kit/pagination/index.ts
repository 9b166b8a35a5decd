export { Pagination, pageSummary, pageWindow, type PageSummary, type PaginationProps } from "./Pagination";
export { pageWithinList } from "./pageWithinList";
