/** A name in one language, as the service's translated records carry it. */
export interface NameTranslation {
  language: string;
  name: string;
}

/** The record's name in the given language; nothing when it has none in that language. */
export function nameInLanguage(
  record: { translations?: NameTranslation[] | null } | null | undefined,
  language: string,
): string | undefined {
  return record?.translations?.find((entry) => entry.language === language)?.name;
}

/** A hospital of the organization, as both areas list it. */
export interface Hospital {
  id: number;
  name: string;
  translations: NameTranslation[];
}

/** One day of a report's chart, as both areas' reports carry it. */
export interface CaseChartPoint {
  day: string;
  totalCases: number;
  totalAdmittedCases: number;
}
