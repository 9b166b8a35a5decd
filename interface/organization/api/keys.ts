// Both workspaces use the hospital names for answers of different shape; the cache is emptied at
// every sign-in and sign-out, so one account's entry never reaches the other.
export const organizationKeys = {
  hospitalsNames: () => ["hospitals-names"] as const,
  hospitalsList: () => ["hospitals-list"] as const,
  erTypes: (language: string) => ["er-types", language] as const,
  /** Invalidating this prefix marks every page and search of the accounts list stale. */
  emergencyRoomsAll: () => ["emergencyRooms"] as const,
  emergencyRooms: (pageIndex: number, pageSize: number, searchText: string) =>
    ["emergencyRooms", pageIndex, pageSize, searchText] as const,
  /** Invalidating this prefix marks every report of the organization stale, in either language. */
  erReportsAll: () => ["organization-er-reports"] as const,
  // Room and day names come in the language they were asked in, so each language has its own entry.
  hospitalErReports: (hospital: string, language: string) => ["organization-er-reports", hospital, language] as const,
  allErReports: (language: string) => ["organization-er-reports", language] as const,
};
