import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { createServer, type Server } from "node:http";
import type { AddressInfo } from "node:net";
import { join } from "node:path";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { ensureDisplay, stopDisplay } from "../support/display";
import { Driver, newProfile, type DesktopProfile, type Session } from "./webdriver";

beforeAll(ensureDisplay);
afterAll(stopDisplay);

const INVOKE = `const [command, args, done] = arguments;
window.__TEKRIN__.invoke(command, args).then((v) => done({ ok: v }), (e) => done({ error: e.message }));`;
const ROOT_CHILDREN = "return document.getElementById('root').childElementCount";

// A spreadsheet's text with what must survive byte for byte: the mark, Arabic, CRLF, quotes.
const CSV = '\uFEFF"المعرّف","Name"\r\n"1","سلمى ""العتيبي"""\r\n"2","\'=1+1"\r\n';

interface Answer {
  ok?: unknown;
  error?: string;
}

interface DialogEntry {
  dialog: string;
  suggestedName?: string;
  mimeType?: string;
  target?: string;
}

describe("the saveFile and print commands in the desktop window", () => {
  let profile: DesktopProfile;
  let folder: string;
  let answerFile: string;
  let dialogLog: string;
  let printTarget: string;
  let driver: Driver;
  let session: Session;

  const invoke = (command: string, args?: unknown) => session.executeAsync<Answer>(INVOKE, command, args);
  const dialogs = (): DialogEntry[] =>
    readFileSync(dialogLog, "utf8")
      .split("\n")
      .filter(Boolean)
      .map((line) => JSON.parse(line) as DialogEntry);
  // The test answers the save dialog the way a user would: a place to save to, or a cancel.
  const answerDialog = (answer: string) => writeFileSync(answerFile, answer);

  // One window for the group (starting the program is most of a test's cost); each test gets
  // the interface loaded afresh, a folder of its own, an empty dialog log and no printed file.
  beforeAll(async () => {
    profile = newProfile();
    answerFile = join(profile.dataHome, "..", "save-answer");
    dialogLog = join(profile.dataHome, "..", "dialogs.jsonl");
    printTarget = join(profile.dataHome, "..", "printed.pdf");
    driver = await Driver.start(profile, {
      TEKRIN_TEST_SAVE_ANSWER: answerFile,
      TEKRIN_TEST_DIALOG_LOG: dialogLog,
      TEKRIN_TEST_PRINT_TO: printTarget,
    });
    session = await driver.openWindow();
  });

  beforeEach(async () => {
    folder = mkdtempSync(join(profile.dataHome, "..", "saved-"));
    writeFileSync(dialogLog, "");
    rmSync(printTarget, { force: true });
    answerDialog("cancel");
    await session.navigate("tekrin://app/");
    await session.waitFor<number>(ROOT_CHILDREN, (n) => n > 0);
  });

  afterAll(async () => {
    await session?.close().catch(() => undefined);
    await driver?.stop();
  });

  it("writes the exact bytes where the dialog was answered, replacing an older file whole", async () => {
    const target = join(folder, "cases.csv");
    writeFileSync(target, "an older, longer export that must leave no tail behind ".repeat(20));
    answerDialog(`save ${target}`);
    const answer = await invoke("saveFile", {
      suggestedName: "cases_er-central_2026-12-18.csv",
      mimeType: "text/csv",
      text: CSV,
    });
    expect(answer).toEqual({ ok: { outcome: "saved" } });
    expect(readFileSync(target)).toEqual(Buffer.from(CSV, "utf8"));
    expect(readdirSync(folder)).toEqual(["cases.csv"]);
    expect(dialogs()).toEqual([
      { dialog: "save", suggestedName: "cases_er-central_2026-12-18.csv", mimeType: "text/csv" },
    ]);
  });

  it("writes nothing when the dialog is cancelled", async () => {
    answerDialog("cancel");
    const answer = await invoke("saveFile", { suggestedName: "cases.csv", mimeType: "text/csv", text: CSV });
    expect(answer).toEqual({ ok: { outcome: "cancelled" } });
    expect(readdirSync(folder)).toEqual([]);
    expect(dialogs()).toHaveLength(1);
  });

  it("says a failed write in words", async () => {
    answerDialog(`save ${join(folder, "missing-folder", "cases.csv")}`);
    const answer = await invoke("saveFile", { suggestedName: "cases.csv", mimeType: "text/csv", text: CSV });
    expect(answer.error).toMatch(/^saving the file failed: cannot write .*cases\.csv: No such file or directory$/);
    expect(readdirSync(folder)).toEqual([]);
  });

  it("refuses bad arguments naming the argument, without opening the dialog", async () => {
    answerDialog(`save ${join(folder, "cases.csv")}`);
    const cases: [unknown, string][] = [
      [undefined, "suggestedName"],
      [{ mimeType: "text/csv", text: "" }, "suggestedName"],
      [{ suggestedName: "../cases.csv", mimeType: "text/csv", text: "" }, "suggestedName"],
      [{ suggestedName: "cases.csv", mimeType: "csv", text: "" }, "mimeType"],
      [{ suggestedName: "cases.csv", mimeType: "text/csv" }, "text"],
      [{ suggestedName: "cases.csv", mimeType: "text/csv", text: 5 }, "text"],
    ];
    for (const [args, argument] of cases) {
      const answer = await invoke("saveFile", args);
      expect(answer.error, JSON.stringify(args)).toMatch(
        new RegExp(`^invalid args \`${argument}\` for command \`saveFile\``),
      );
    }
    expect(dialogs()).toEqual([]);
    expect(readdirSync(folder)).toEqual([]);
  });

  it("prints the page through the print operation, to a PDF holding the page's words", async () => {
    // The root has children before the landing screen's words are drawn: wait for the words.
    const wordsOf = (text: string) => [...new Set(text.split(/\s+/).filter((word) => word.length >= 4))];
    const pageText = await session.waitFor<string>(
      "return document.body.innerText",
      (text) => wordsOf(text).length > 3,
    );
    const words = wordsOf(pageText);
    expect(await invoke("print", {})).toEqual({ ok: { outcome: "printed" } });
    expect(dialogs()).toEqual([{ dialog: "print", target: printTarget }]);
    // The operation writes the file after answering; it is done when the reader can open it.
    let text = "";
    await session.waitFor<string>("return ''", () => {
      if (!existsSync(printTarget) || statSync(printTarget).size === 0) return false;
      try {
        text = execFileSync("pdftotext", [printTarget, "-"], { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] });
        return true;
      } catch {
        return false;
      }
    });
    // The reader marks right-to-left runs; the words themselves must be there.
    const printedText = text.normalize("NFKC").replace(/[\u202a-\u202e\u2066-\u2069]/g, "");
    expect(words.filter((word) => printedText.includes(word)).length).toBeGreaterThanOrEqual(3);
  });

  describe("from a page of another origin", () => {
    let site: Server;

    beforeEach(async () => {
      site = createServer((_, response) =>
        response.writeHead(200, { "Content-Type": "text/html" }).end("<p>other</p>"),
      );
      await new Promise<void>((ready) => site.listen(0, "127.0.0.1", ready));
    });

    afterEach(() => new Promise<void>((done) => site.close(() => done())));

    it("is refused for both commands, and no dialog opens", async () => {
      answerDialog(`save ${join(folder, "cases.csv")}`);
      await session.navigate(`http://127.0.0.1:${(site.address() as AddressInfo).port}/`);
      for (const [command, args] of [
        ["saveFile", { suggestedName: "cases.csv", mimeType: "text/csv", text: CSV }],
        ["print", {}],
      ] as const) {
        const answer = await invoke(command, args);
        expect(answer.error, command).toBe("only the application's page may call the host");
      }
      expect(dialogs()).toEqual([]);
      expect(readdirSync(folder)).toEqual([]);
      expect(existsSync(printTarget)).toBe(false);
    });
  });
});
