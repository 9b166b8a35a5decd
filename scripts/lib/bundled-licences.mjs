// Prints the copyright paragraphs of the npm packages the interface build may
// carry into the desktop program: every package of the lock file that is not a
// development one, with the licence text each package ships. Type declarations
// never reach the bundle and are left out.
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";

const root = process.argv[2] ?? ".";
const lock = JSON.parse(readFileSync(join(root, "package-lock.json"), "utf8"));

const licenceFile = (folder) => readdirSync(folder).find((name) => /^(licen[cs]e|copying)(\.|$)/i.test(name));

// A copyright file's continuation lines start with a blank; an empty line is " .".
const indent = (text) =>
  text
    .replace(/\r\n/g, "\n")
    .trim()
    .split("\n")
    .map((line) => (line.trim() === "" ? " ." : ` ${line.trimEnd()}`))
    .join("\n");

const copyrightLines = (text) => {
  const lines = text.split("\n").filter((line) => /^\s*copyright\b.*(\d{4}|\(c\)|©)/i.test(line));
  return lines.length > 0 ? lines.map((line) => line.trim()) : null;
};

// Licences Debian ships whole are named, not copied: its policy asks for that.
const commonLicences = { "Apache-2.0": "/usr/share/common-licenses/Apache-2.0" };
const licenceText = (licence, text, holders) =>
  commonLicences[licence]
    ? `${holders.join("\n")}\n\nOn Debian systems the full text of the licence is in ${commonLicences[licence]}.`
    : text;

const paragraphs = [];
for (const [path, entry] of Object.entries(lock.packages)) {
  if (path === "" || entry.dev || entry.devOptional || entry.link) continue;
  const name = path.replace(/^.*node_modules\//, "");
  if (name.startsWith("@types/")) continue;
  const folder = join(root, path);
  const file = licenceFile(folder);
  if (!file) throw new Error(`${name} ships no licence file`);
  const text = readFileSync(join(folder, file), "utf8");
  const holders = copyrightLines(text) ?? [`the authors of ${name}`];
  paragraphs.push(
    [
      "Files: usr/bin/tekrin-desktop",
      `Comment: the npm package ${name} ${entry.version}, in the interface's asset table`,
      `Copyright: ${holders.join("\n ")}`,
      `License: ${entry.license}`,
      indent(licenceText(entry.license, text, holders)),
    ].join("\n"),
  );
}
process.stdout.write(paragraphs.join("\n\n") + "\n");
