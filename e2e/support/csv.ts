/**
 * Reads a CSV text back into rows by the standard rules, for checking an exported file; it
 * refuses what a spreadsheet would read differently (a quote inside an unquoted field, say).
 */
export function parseCsv(text: string): string[][] {
  const rows: string[][] = [];
  let row: string[] = [];
  let field = "";
  let quoted = false;
  let index = 0;
  while (index < text.length) {
    const char = text[index];
    if (quoted) {
      if (char === '"' && text[index + 1] === '"') {
        field += '"';
        index += 2;
        continue;
      }
      if (char === '"') quoted = false;
      else field += char;
      index += 1;
      continue;
    }
    if (char === '"') {
      if (field !== "") throw new Error(`a quote inside an unquoted field at ${index}`);
      quoted = true;
    } else if (char === ",") {
      row.push(field);
      field = "";
    } else if (char === "\r" && text[index + 1] === "\n") {
      row.push(field);
      rows.push(row);
      row = [];
      field = "";
      index += 1;
    } else {
      field += char;
    }
    index += 1;
  }
  if (quoted) throw new Error("the text ends inside a quoted field");
  if (field !== "" || row.length > 0) throw new Error("the last line has no CRLF");
  return rows;
}
