import { copyFileSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { ensureDisplay, stopDisplay } from "../support/display";
import { WinePrefix, windowsBuild, windowsPath } from "./wine";

// The program as the shell sees it: its notification-area icon and a second start.
const automation = resolve(windowsBuild, "tekrin-desktop-automation.exe");
const fakeLoader = resolve(windowsBuild, "fake-loader/WebView2Loader.dll");
const probe = resolve(windowsBuild, "tests/windows/shell-probe.exe");

const prefix = new WinePrefix();
const made: string[] = [];
function tempDir(name: string): string {
  const dir = mkdtempSync(join(tmpdir(), name));
  made.push(dir);
  return dir;
}

const lines = (text: string) => text.split(/\r*\n/).filter((line) => line !== "");
const readLines = (file: string) => (existsSync(file) ? lines(readFileSync(file, "utf8")) : []);

async function until<T>(what: string, read: () => T, accept: (value: T) => boolean, ms = 30_000): Promise<T> {
  const end = Date.now() + ms;
  for (;;) {
    const value = read();
    if (accept(value)) return value;
    if (Date.now() > end) throw new Error(`${what}: still ${JSON.stringify(value)} after ${ms / 1000} s`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

/** The program with the stand-in loader, playing `scenario` and then holding its window open until `release()`. */
function startProgram(scenario: string[]) {
  const dir = tempDir("tekrin-windows-");
  for (const file of [automation, fakeLoader]) copyFileSync(file, join(dir, file.split("/").pop()!));
  const out = tempDir("tekrin-shell-");
  const release = join(out, "release");
  writeFileSync(join(out, "scenario.txt"), [...scenario, `wait-for ${windowsPath(release)}`].join("\n") + "\n");
  const shellLog = join(out, "shell.jsonl");
  const exe = join(dir, "tekrin-desktop-automation.exe");
  const run = prefix.run([exe], {
    TEKRIN_FAKE_VIEW_DIR: windowsPath(out),
    TEKRIN_TEST_SHELL_LOG: windowsPath(shellLog),
  });
  return {
    exe,
    run,
    results: () => readLines(join(out, "results.txt")),
    shellCalls: () => readLines(shellLog).map((line) => JSON.parse(line) as Record<string, unknown>),
    release: () => writeFileSync(release, ""),
  };
}

beforeAll(async () => {
  for (const file of [automation, fakeLoader, probe])
    if (!existsSync(file)) throw new Error(`${file} is missing: run make windows first`);
  await ensureDisplay();
  await prefix.create();
});

afterAll(async () => {
  await prefix.remove();
  for (const dir of made) rmSync(dir, { recursive: true, force: true });
  stopDisplay();
});

describe("notifications on Windows, as the notification area gets them", () => {
  const notify = (id: number, title: string) =>
    `message tekrin://app/er/reports ${JSON.stringify({ id, channel: "invoke", command: "notify", args: { title, body: "Open the patient cases to respond" } })}`;

  it("show a balloon on the program's icon, a newer one replacing the older; a click brings the window forward on the case list; the icon goes with the window", async () => {
    const program = startProgram([notify(1, "New case awaiting response"), notify(2, "2 new cases awaiting response")]);
    const calls = await until("the calls for two notifications", program.shellCalls, (c) => c.length >= 6);
    const [add, version, ...balloons] = calls;
    expect(add).toMatchObject({ call: "add", id: 1, icon: true, tip: "Tekrin", done: true });
    expect(typeof add.callbackMessage).toBe("number");
    expect(version).toMatchObject({ call: "version", version: 4, done: true });
    // Each balloon clears the one before, then shows itself on the same icon.
    expect(balloons).toEqual([
      expect.objectContaining({ call: "modify", id: 1, infoTitle: "", info: "", done: true }),
      expect.objectContaining({
        call: "modify",
        id: 1,
        infoTitle: "New case awaiting response",
        info: "Open the patient cases to respond",
        balloonIcon: true,
        done: true,
      }),
      expect.objectContaining({ call: "modify", id: 1, infoTitle: "", info: "", done: true }),
      expect.objectContaining({ call: "modify", id: 1, infoTitle: "2 new cases awaiting response", done: true }),
    ]);
    expect(program.results()).toEqual(
      expect.arrayContaining(['reply {"id":1,"result":null}', 'reply {"id":2,"result":null}']),
    );

    // The shell's message for a click on the balloon, while another program is in front.
    const click = await prefix.run([probe, "click-notification", String(add.callbackMessage), "15000"]);
    expect(lines(click.stdout)).toEqual(["foreground another program", "foreground Tekrin"]);
    await until("the case list's event sent to the page", program.results, (r) =>
      r.includes('reply {"event":"open","path":"/er/patients"}'),
    );

    program.release();
    expect((await program.run).code).toBe(0);
    expect(program.shellCalls().at(-1)).toMatchObject({ call: "delete", id: 1, done: true });
    expect(program.shellCalls().filter((c) => c.call === "add")).toHaveLength(1);
  });
});

describe("one window per user on Windows", () => {
  it("a second start brings the running window forward and ends, and no second window opens", async () => {
    const program = startProgram([]);
    await until("the view created", program.results, (r) => r.includes("navigate tekrin://app/"));
    const second = await prefix.run([probe, "second-start", windowsPath(program.exe), "15000"], {}, 60_000);
    expect(lines(second.stdout)).toEqual(["foreground another program", "exit 0", "foreground Tekrin", "windows 1"]);
    program.release();
    expect((await program.run).code).toBe(0);
  });
});
