// @vitest-environment node
import { describe, expect, it } from "vitest";
import ar from "../locales/ar.json";
import en from "../locales/en.json";
import keyList from "../locales/keys.fixture.tsv?raw";

// "~": the dictionary must not hold the key; "": the wording is ours.
interface KeyRow {
  key: string;
  en: string;
  ar: string;
}

const rows: KeyRow[] = keyList
  .split("\n")
  .filter((line) => line && !line.startsWith("#"))
  .map((line) => {
    const [key, enText, arText] = line.split("\t");
    return { key, en: enText, ar: arText };
  });

function flatten(tree: unknown, prefix = "", into = new Map<string, string>()): Map<string, string> {
  for (const [name, value] of Object.entries(tree as Record<string, unknown>)) {
    const key = prefix ? `${prefix}.${name}` : name;
    if (typeof value === "string") into.set(key, value);
    else if (value && typeof value === "object" && !Array.isArray(value)) flatten(value, key, into);
    else throw new Error(`${key} is neither a text nor a map`);
  }
  return into;
}

const dictionaries = { en: flatten(en), ar: flatten(ar) };

function placeholders(text: string): string[] {
  return [...text.matchAll(/\{\{\s*([^}\s]+)\s*\}\}/g)].map((match) => match[1]).sort();
}

describe("the key list fixture", () => {
  it("holds 280 distinct keys with three columns each", () => {
    expect(new Set(rows.map((row) => row.key)).size).toBe(rows.length);
    expect(rows).toHaveLength(280);
    for (const row of rows) expect(row.ar, row.key).toBeTypeOf("string");
  });
});

describe.each(["en", "ar"] as const)("the %s dictionary", (language) => {
  const texts = dictionaries[language];

  it("holds exactly the keys of the list", () => {
    const expected = rows.filter((row) => row[language] !== "~").map((row) => row.key);
    expect([...texts.keys()].sort()).toEqual(expected.sort());
  });

  it("has no key segment with a dot, which no lookup could reach", () => {
    const segments = (tree: unknown): string[] =>
      Object.entries(tree as Record<string, unknown>).flatMap(([name, value]) =>
        typeof value === "object" ? [name, ...segments(value)] : [name],
      );
    expect(segments(language === "en" ? en : ar).filter((name) => name.includes("."))).toEqual([]);
  });

  it("has the listed wording for every text the list fixes", () => {
    const mismatches = rows
      .filter((row) => row[language] !== "" && row[language] !== "~")
      .filter((row) => texts.get(row.key) !== row[language])
      .map((row) => `${row.key}: ${texts.get(row.key)} != ${row[language]}`);
    expect(mismatches).toEqual([]);
  });

  it("has no empty or blank text", () => {
    expect([...texts].filter(([, text]) => !text.trim()).map(([key]) => key)).toEqual([]);
  });
});

describe("English and Arabic together", () => {
  it("differ only by er.patients.status.all and the plural forms that Arabic has and English lacks", () => {
    const onlyArabic = [...dictionaries.ar.keys()].filter((key) => !dictionaries.en.has(key));
    const onlyEnglish = [...dictionaries.en.keys()].filter((key) => !dictionaries.ar.has(key));
    expect(onlyArabic).toEqual([
      "er.arrivals.newCases_zero",
      "er.arrivals.newCases_two",
      "er.arrivals.newCases_few",
      "er.arrivals.newCases_many",
      "er.patients.status.all",
    ]);
    expect(onlyEnglish).toEqual([]);
    expect(dictionaries.ar.get("er.patients.status.all")).toBe("جميع الحالات");
  });

  it("use the same placeholders for every key", () => {
    const differing = [...dictionaries.en.keys()].filter(
      (key) => placeholders(dictionaries.en.get(key)!).join() !== placeholders(dictionaries.ar.get(key)!).join(),
    );
    expect(differing).toEqual([]);
  });

  it.each(["en", "ar"] as const)(
    "have placeholders only in the texts that name a page, an account, a physician, a patient, a place, a count, an export's progress, a failure or a time (%s)",
    (language) => {
      const withPlaceholders = Object.fromEntries(
        [...dictionaries[language]]
          .filter(([, text]) => text.includes("{"))
          .map(([key, text]) => [key, placeholders(text)]),
      );
      expect(withPlaceholders).toEqual({
        "pagination.showing": ["end", "start", "total"],
        "pagination.goToPage": ["page"],
        "organization.emergencyRooms.actions.edit": ["userName"],
        "organization.emergencyRooms.actions.delete": ["userName"],
        "organization.emergencyRooms.delete.description": ["userName"],
        "er.physicians.actions.edit": ["drName"],
        "er.physicians.actions.delete": ["drName"],
        "er.physicians.delete.description": ["drName"],
        "er.patients.actions.edit": ["name"],
        "er.patients.actions.delete": ["name"],
        "er.patients.delete.description": ["name", "nationalId"],
        "er.patients.waiting.minutes": ["minutes"],
        "er.patients.waiting.hours": ["hours", "minutes"],
        "er.patients.waiting.days": ["days", "hours"],
        "er.arrivals.newCases_other": ["count"],
        "common.map.pinAt": ["latitude", "longitude"],
        "common.export.progress": ["fetched", "total"],
        "common.export.saved": ["total"],
        "common.export.failed": ["message"],
        "common.print.printedAt": ["time"],
        "common.print.failed": ["message"],
        ...(language === "ar" && { "er.arrivals.newCases_few": ["count"], "er.arrivals.newCases_many": ["count"] }),
      });
    },
  );

  it("leave no Arabic text in Latin letters", () => {
    const untranslated = [...dictionaries.ar]
      .filter(([, text]) => /[A-Za-z]/.test(text.replace(/\{\{[^}]*\}\}/g, "")) || !/[\u0600-\u06ff]/.test(text))
      .map(([key]) => key);
    expect(untranslated).toEqual([]);
  });
});
