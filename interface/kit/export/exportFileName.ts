// Arabic and other letters become their closest ASCII or go; runs of anything else become one hyphen.
function asciiPart(text: string): string {
  return text
    .normalize("NFKD")
    .replace(/[\u0300-\u036f]/g, "")
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, "-")
    .replace(/^-+|-+$/g, "");
}

function isoDay(date: Date): string {
  const twoDigits = (value: number) => String(value).padStart(2, "0");
  return `${date.getFullYear()}-${twoDigits(date.getMonth() + 1)}-${twoDigits(date.getDate())}`;
}

/**
 * "cases_er-central_admitted_2026-12-18.csv": the list, whose list it is, the filter and the day,
 * in ASCII so that every file system and mail program keeps the name. Parts with nothing left are dropped.
 */
export function exportFileName(list: string, owner: string, filter: string, day: Date): string {
  const parts = [list, owner, filter].map(asciiPart).filter(Boolean);
  return `${[...parts, isoDay(day)].join("_")}.csv`;
}
