// @vitest-environment node
import { describe, expect, it } from "vitest";
import { BYTE_ORDER_MARK, csvField, encodeCsv } from "./csv";
import { exportFileName } from "./exportFileName";

describe("a CSV field", () => {
  it.each([
    ["plain text", "Salma", '"Salma"'],
    ["empty", "", '""'],
    ["a comma", "Riyadh, North", '"Riyadh, North"'],
    ["quotes, doubled", 'the "new" wing', '"the ""new"" wing"'],
    ["a lone quote", '"', '""""'],
    ["a line break kept inside the quotes", "chest pain\nsince noon", '"chest pain\nsince noon"'],
    ["CRLF inside the text", "a\r\nb", '"a\r\nb"'],
    ["Arabic, untouched", "سلمى العتيبي، ألم في الصدر", '"سلمى العتيبي، ألم في الصدر"'],
    ["a formula", '=HYPERLINK("http://x")', '"\'=HYPERLINK(""http://x"")"'],
    ["a plus", "+1 555", '"\'+1 555"'],
    ["a minus", "-2+3", '"\'-2+3"'],
    ["an at sign", "@SUM(A1)", '"\'@SUM(A1)"'],
    ["a leading tab", "\t=1", '"\'\t=1"'],
    ["a leading carriage return", "\r=1", '"\'\r=1"'],
    ["a formula sign later in the text", "a=b-c+d@e", '"a=b-c+d@e"'],
    ["a leading space before a sign", " =1", '" =1"'],
    ["the N/A mark", "N/A", '"N/A"'],
    ["a date that starts with a digit", "18-12-2026 14:05", '"18-12-2026 14:05"'],
  ])("%s", (_, text, field) => {
    expect(csvField(text)).toBe(field);
  });
});

describe("a CSV file", () => {
  it("starts with the byte-order mark and ends every line, the last too, with CRLF", () => {
    const text = encodeCsv(
      ["المعرّف", "الاسم"],
      [
        ["1", "سلمى"],
        ["2", 'a,"b"\nc'],
      ],
    );
    expect(text.startsWith(BYTE_ORDER_MARK)).toBe(true);
    expect(text.slice(1)).toBe('"المعرّف","الاسم"\r\n"1","سلمى"\r\n"2","a,""b""\nc"\r\n');
  });

  it("holds only the header when the list is empty", () => {
    expect(encodeCsv(["ID"], [])).toBe(`${BYTE_ORDER_MARK}"ID"\r\n`);
  });

  it("encodes to UTF-8 with the mark as its first three bytes", () => {
    const bytes = new TextEncoder().encode(encodeCsv(["ع"], []));
    expect([...bytes.slice(0, 3)]).toEqual([0xef, 0xbb, 0xbf]);
  });
});

describe("an export's file name", () => {
  const day = new Date(2026, 11, 8, 23, 59);
  it.each([
    ["cases", "er-central", "AWAITING_RESPONSE", "cases_er-central_awaiting-response_2026-12-08.csv"],
    ["cases", "er-central", "", "cases_er-central_2026-12-08.csv"],
    ["physicians", "er-north", "د. سلمى", "physicians_er-north_2026-12-08.csv"],
    ["physicians", "er-north", "Dr. Élise O'Hara", "physicians_er-north_dr-elise-o-hara_2026-12-08.csv"],
    ["accounts", "منظمة", "../../etc", "accounts_etc_2026-12-08.csv"],
  ])("%s of %s filtered by %j", (list, owner, filter, name) => {
    const fileName = exportFileName(list, owner, filter, day);
    expect(fileName).toBe(name);
    expect(fileName).toMatch(/^[\x21-\x7e]+$/);
  });
});
