export type DateInput = Date | string | number;

const DATE_ONLY = /^(\d{4})-(\d{2})-(\d{2})$/;

/**
 * A bare "yyyy-MM-dd" is a calendar day: the Date parser would read it as UTC
 * midnight, which is the previous day west of Greenwich and would move birthdays.
 */
function readDate(value: DateInput): Date {
  if (value instanceof Date) return new Date(value.getTime());
  if (typeof value === "string") {
    const day = DATE_ONLY.exec(value.trim());
    if (day) return new Date(Number(day[1]), Number(day[2]) - 1, Number(day[3]));
  }
  return new Date(value);
}

function isReadable(date: Date): boolean {
  return !Number.isNaN(date.getTime());
}

function twoDigits(value: number): string {
  return String(value).padStart(2, "0");
}

/**
 * "dd-MM-yyyy HH:mm" in local time, on the 24-hour clock: without a day-half mark a 12-hour
 * "02:07" would mean both night and afternoon. Callers show "-" for a missing value; an
 * unreadable one gets the same mark rather than "NaN" fields.
 */
export function formatDateTime(value: DateInput): string {
  const date = readDate(value);
  if (!isReadable(date)) return "-";
  const year = String(date.getFullYear()).padStart(4, "0");
  const day = `${twoDigits(date.getDate())}-${twoDigits(date.getMonth() + 1)}-${year}`;
  return `${day} ${twoDigits(date.getHours())}:${twoDigits(date.getMinutes())}`;
}

function fullYearsBetween(birth: Date, now: Date): number {
  const years = now.getFullYear() - birth.getFullYear();
  const monthDiff = now.getMonth() - birth.getMonth();
  const beforeAnniversary = monthDiff < 0 || (monthDiff === 0 && now.getDate() < birth.getDate());
  return beforeAnniversary ? years - 1 : years;
}

/** Full years since the birth date, with the suffix of the language ("en" unless "ar"). */
export function formatAge(birthDate: DateInput, language: string = "en", now: Date = new Date()): string {
  const arabic = language === "ar";
  try {
    const birth = readDate(birthDate);
    if (!isReadable(birth)) throw new RangeError(`Unreadable birth date: ${String(birthDate)}`);
    const years = fullYearsBetween(birth, now);
    return arabic ? `${years} سنة` : `${years} years old`;
  } catch (error) {
    console.error("Error calculating age:", error);
    return arabic ? "عمر غير صالح" : "Invalid age";
  }
}
