export { BYTE_ORDER_MARK, csvField, encodeCsv } from "./csv";
export { EXPORT_PAGE_SIZE, ExportCancelled, fetchAllPages, type FetchedPage } from "./fetchAllPages";
export { exportFileName } from "./exportFileName";
export { ExportControl } from "./ExportControl";
export { PrintButton, PrintHeading } from "./PrintControl";
export { printPage, saveTextFile, type SaveOutcome, type TextFile } from "./saveTextFile";
export { useListExport, type ExportState, type ListExportPlan } from "./useListExport";
