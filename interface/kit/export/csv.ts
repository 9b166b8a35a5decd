/** Spreadsheet programs take a file for UTF-8 only when it starts with this mark; without it Arabic reads as noise. */
export const BYTE_ORDER_MARK = "\uFEFF";

// A cell starting with one of these is read as a formula (or, after a tab or a carriage return, as
// one once the spreadsheet trims it). Names and notes come from outside, so they must stay text.
const FORMULA_STARTS = new Set(["=", "+", "-", "@", "\t", "\r"]);

/** One field, quoted, with its quotes doubled and a leading formula mark disarmed by an apostrophe. */
export function csvField(text: string): string {
  const guarded = text !== "" && FORMULA_STARTS.has(text[0]) ? `'${text}` : text;
  return `"${guarded.replaceAll('"', '""')}"`;
}

/** The header and the rows as one CSV text: byte-order mark, every field quoted, lines ended by CRLF. */
export function encodeCsv(header: readonly string[], rows: readonly (readonly string[])[]): string {
  const lines = [header, ...rows].map((row) => row.map(csvField).join(","));
  return `${BYTE_ORDER_MARK}${lines.join("\r\n")}\r\n`;
}
