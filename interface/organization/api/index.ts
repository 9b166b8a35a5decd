export * from "./records";
export { emergencyRoomsQuery } from "./queryParameters";
export { OrganizationApi } from "./calls";
export { organizationKeys } from "./keys";
export { EMERGENCY_ROOMS_FRESH_MS, organizationQueries, toEmergencyRoomPage } from "./queries";
export { invalidateAfterAccountChange } from "./invalidation";
export * from "./mutations";
