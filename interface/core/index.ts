export type { ApiEnvelope, ApiError, ApiMeta, Paged, Pagination } from "./api/envelope";
export { PAGE_SIZE, listOf, pageQuery } from "./api/envelope";
export type { Hospital, NameTranslation } from "./api/records";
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
