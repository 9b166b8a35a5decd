// @vitest-environment jsdom
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { formatAge, formatDateTime, type DateInput } from "./formatting";

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("formatDateTime", () => {
  it.each<[string, DateInput, string]>([
    ["afternoon on the 24-hour clock", new Date(2025, 2, 5, 14, 7), "05-03-2025 14:07"],
    ["the same minutes at night, told apart", new Date(2025, 2, 5, 2, 7), "05-03-2025 02:07"],
    ["half past midnight as 00", new Date(2025, 2, 5, 0, 30), "05-03-2025 00:30"],
    ["noon as 12", new Date(2025, 11, 31, 12, 0), "31-12-2025 12:00"],
    ["last minute of the day", new Date(2025, 11, 31, 23, 59), "31-12-2025 23:59"],
    ["a morning hour padded", new Date(2024, 0, 9, 9, 5), "09-01-2024 09:05"],
    ["a local date-time text", "2025-03-05T14:07:00", "05-03-2025 14:07"],
    ["a time value in milliseconds", new Date(2025, 6, 1, 18, 45).getTime(), "01-07-2025 18:45"],
    ["an unreadable text as the missing mark", "not a date", "-"],
    ["an invalid Date as the missing mark", new Date(Number.NaN), "-"],
  ])("%s", (_case, value, expected) => {
    expect(formatDateTime(value)).toBe(expected);
  });

  it("writes Latin digits whatever the document language", () => {
    document.documentElement.lang = "ar";
    expect(formatDateTime(new Date(2025, 2, 5, 14, 7))).toMatch(/^\d{2}-\d{2}-\d{4} \d{2}:\d{2}$/);
  });
});

describe("formatAge", () => {
  it.each<[string, DateInput, Date, string | undefined, string]>([
    ["the day before the anniversary", "2000-06-15", new Date(2025, 5, 14, 23, 59), "en", "24 years old"],
    ["the anniversary itself", "2000-06-15", new Date(2025, 5, 15, 0, 0), "en", "25 years old"],
    ["the day before, in Arabic", "2000-06-15", new Date(2025, 5, 14, 12), "ar", "24 سنة"],
    ["the anniversary, in Arabic", "2000-06-15", new Date(2025, 5, 15, 12), "ar", "25 سنة"],
    ["English by default", "2000-06-15", new Date(2025, 5, 15, 12), undefined, "25 years old"],
    ["English for any code but exactly ar", "2000-06-15", new Date(2025, 5, 15, 12), "ar-EG", "25 years old"],
    ["no singular form", "2024-01-10", new Date(2025, 0, 10, 12), "en", "1 years old"],
    ["a newborn", "2025-06-01", new Date(2025, 5, 15, 12), "en", "0 years old"],
    ["an earlier month of the birthday year", "1990-11-30", new Date(2025, 5, 15, 12), "en", "34 years old"],
    ["a leap-day birth before 1 March", "2000-02-29", new Date(2025, 1, 28, 12), "en", "24 years old"],
    ["a leap-day birth on 1 March", "2000-02-29", new Date(2025, 2, 1, 12), "en", "25 years old"],
    ["a Date", new Date(1980, 4, 20), new Date(2025, 4, 20, 8), "en", "45 years old"],
    ["a date-time text", "1980-05-20T10:00:00", new Date(2025, 4, 19, 8), "en", "44 years old"],
    ["a time value", new Date(1980, 4, 20).getTime(), new Date(2025, 4, 20, 8), "ar", "45 سنة"],
  ])("%s", (_case, birthDate, now, language, expected) => {
    vi.useFakeTimers({ now });
    expect(language === undefined ? formatAge(birthDate) : formatAge(birthDate, language)).toBe(expected);
  });

  it.each([
    ["en", "Invalid age"],
    ["ar", "عمر غير صالح"],
    ["en-US", "Invalid age"],
  ])("gives the %s invalid-age text for an unreadable date and logs why", (language, expected) => {
    const logged = vi.spyOn(console, "error").mockImplementation(() => {});
    expect(formatAge("15/06/2000 or so", language)).toBe(expected);
    expect(logged).toHaveBeenCalledWith("Error calculating age:", expect.any(Error));
  });

  describe("west of Greenwich", () => {
    const zone = process.env.TZ;
    beforeAll(() => {
      process.env.TZ = "America/New_York";
    });
    afterAll(() => {
      if (zone === undefined) delete process.env.TZ;
      else process.env.TZ = zone;
    });

    it("counts a bare birth date as a calendar day, not as UTC midnight", () => {
      vi.useFakeTimers({ now: new Date(2025, 5, 14, 20, 0) });
      expect(new Date(2025, 5, 14, 20).getTimezoneOffset()).toBeGreaterThan(0);
      expect(formatAge("2000-06-15")).toBe("24 years old");
    });
  });
});
