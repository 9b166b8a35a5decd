export type { ApiEnvelope, ApiError, ApiMeta, Paged, Pagination } from "./api/envelope";
export { listOf } from "./api/envelope";
export { useServiceWrite, type ServiceWriteOptions } from "./api/useServiceWrite";
export { LIST_PAGE_SIZE, pageParameters } from "./api/paging";
export type { CaseChartPoint, Hospital, NameTranslation } from "./api/records";
export { nameInLanguage } from "./api/records";
export { ServiceClient, failureMessage, type CallOptions, type QueryParameters } from "./api/ServiceClient";
export {
  emergencyRoomCall,
  emergencyRoomClient,
  emergencyRoomWrite,
  organizationCall,
  organizationClient,
  organizationWrite,
} from "./api/areas";
export type { Role } from "./session";
export { useAuth } from "./auth/useAuth";
export { homePathForRole, loginPathForRole, mustRedirect, roleForPath } from "./auth/accessRules";
export { OrganizationFrame } from "./frames/OrganizationFrame";
export { EmergencyRoomFrame } from "./frames/EmergencyRoomFrame";
export {
  PagedList,
  type ListDeletion,
  type ListFinder,
  type ListRowActions,
  type PagedListProps,
} from "./lists/PagedList";
export { useShortcut } from "./shortcuts";
export { accountFileName, accountTitle, signedInAccount, useSignedInAccount } from "./accounts/accountNames";
export { AccountPrintHeading } from "./accounts/AccountPrintHeading";
