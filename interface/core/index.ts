export type { ApiEnvelope, ApiError, ApiMeta, Paged, Pagination } from "./api/envelope";
export { PAGE_SIZE, pageQuery } from "./api/envelope";
export { ServiceClient, type QueryParameters } from "./api/ServiceClient";
export { emergencyRoomCall, emergencyRoomClient, organizationCall, organizationClient } from "./api/areas";
export type { Role } from "./api/clientEnvironment";
export { useAuth } from "./auth/useAuth";
export { homePathForRole, loginPathForRole, mustRedirect, roleForPath } from "./auth/accessRules";
export { OrganizationFrame } from "./frames/OrganizationFrame";
export { EmergencyRoomFrame } from "./frames/EmergencyRoomFrame";
