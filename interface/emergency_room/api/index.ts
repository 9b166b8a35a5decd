export * from "./records";
export { ALL, caseFilters, casesQuery, physiciansQuery } from "./queryParameters";
export { EmergencyRoomApi, type CallNotices } from "./calls";
export { emergencyRoomKeys } from "./keys";
export { CASES_REFRESH_MS, casesRefreshInterval, emergencyRoomQueries, toListPage, type ListPage } from "./queries";
export { EMPTIED_AFTER, STALE_AFTER, invalidateAfter, type EmergencyRoomChange } from "./invalidation";
export * from "./mutations";
