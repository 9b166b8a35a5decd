function reportKey<Name extends string>(name: Name, language?: string): readonly [Name] | readonly [Name, string] {
  return language === undefined ? [name] : [name, language];
}

// Both workspaces use the hospital names for answers of different shape; the cache is emptied at
// every sign-in and sign-out, so one account's entry never reaches the other.
export const emergencyRoomKeys = {
  hospitalsNames: () => ["hospitals-names"] as const,
  hospitalsList: () => ["hospitals-list"] as const,
  /** Invalidating this prefix marks every page and search of the physicians list stale. */
  physiciansAll: () => ["physicians"] as const,
  physicians: (pageIndex: number, pageSize: number, searchText: string) =>
    ["physicians", pageIndex, pageSize, searchText] as const,
  /** Invalidating this prefix marks every page and filter of the case list stale. */
  emergencyCasesAll: () => ["emergency-cases"] as const,
  emergencyCases: (pageIndex: number, pageSize: number, statusFilter: string, hospitalFilter: string) =>
    ["emergency-cases", pageIndex, pageSize, statusFilter, hospitalFilter] as const,
  specialistsNames: () => ["specialists-names"] as const,
  // Reports hold day names in the language they were asked in, so each language has its own
  // entry; without a language the key is the prefix that a change invalidates for both.
  generalReport: (language?: string) => reportKey("emergency-room-reports", language),
  patientReport: (language?: string) => reportKey("emergency-room-patient-reports", language),
  physicianReport: (language?: string) => reportKey("emergency-room-physician-reports", language),
};
