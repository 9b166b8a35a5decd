import { spawnSync } from "node:child_process";
import { copyFileSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { ensureDisplay, stopDisplay } from "../support/display";
import { projectRoot } from "../support/paths";
import { describeDeclarations } from "./declarations";
import { describeRuntimeLookup } from "./runtimeLookup";
import { WinePrefix, windowsBuild, windowsPath } from "./wine";

const shipped = resolve(windowsBuild, "tekrin-desktop.exe");
const automation = resolve(windowsBuild, "tekrin-desktop-automation.exe");
const fakeLoader = resolve(windowsBuild, "fake-loader/WebView2Loader.dll");
const probe = resolve(windowsBuild, "tests/windows/window-probe.exe");
// The interface files the program's table was packed from.
const packed = resolve(windowsBuild, "packed-interface");

const prefix = new WinePrefix();
// Folders this file made, removed with the prefix.
const made: string[] = [];

function tempDir(name: string): string {
  const dir = mkdtempSync(join(tmpdir(), name));
  made.push(dir);
  return dir;
}

beforeAll(async () => {
  for (const file of [shipped, automation, fakeLoader, probe, packed])
    if (!existsSync(file)) throw new Error(`${file} is missing: run make windows first`);
  await ensureDisplay();
  await prefix.create();
});

afterAll(async () => {
  await prefix.remove();
  for (const dir of made) rmSync(dir, { recursive: true, force: true });
  stopDisplay();
});

/** A folder holding only the given files, as a user's installation would. */
function installed(files: string[]): string {
  const dir = tempDir("tekrin-windows-");
  for (const file of files) copyFileSync(file, join(dir, file.split("/").pop()!));
  return dir;
}

function lines(text: string): string[] {
  return text.split(/\r?\n/).filter((line) => line !== "");
}

function fnv1a64(bytes: Uint8Array): string {
  let sum = 0xcbf29ce484222325n;
  for (const byte of bytes) sum = ((sum ^ BigInt(byte)) * 0x100000001b3n) & 0xffffffffffffffffn;
  return sum.toString(16).padStart(16, "0");
}

/** The images of icons/icon.ico, as the probe prints the ones inside the program. */
function iconFileImages(): string[] {
  const ico = readFileSync(resolve(projectRoot, "icons/icon.ico"));
  const images: string[] = [];
  for (let i = 0; i < ico.readUInt16LE(4); i++) {
    const entry = 6 + 16 * i;
    const side = ico[entry] || 256;
    const size = ico.readUInt32LE(entry + 8);
    const offset = ico.readUInt32LE(entry + 12);
    images.push(`icon ${side}x${side} bytes=${size} fnv=${fnv1a64(ico.subarray(offset, offset + size))}`);
  }
  return images;
}

describe("tekrin-desktop.exe as a file", () => {
  it("is a 64-bit GUI program that needs no MinGW libraries", () => {
    const dump = spawnSync("x86_64-w64-mingw32-objdump", ["-p", shipped], {
      encoding: "utf8",
      maxBuffer: 64 * 1024 * 1024,
    });
    expect(dump.status).toBe(0);
    expect(dump.stdout).toMatch(/Magic\s+020b\s+\(PE32\+\)/);
    expect(dump.stdout).toMatch(/Subsystem\s+00000002\s+\(Windows GUI\)/);
    const imports = [...dump.stdout.matchAll(/DLL Name: (\S+)/g)].map((m) => m[1].toLowerCase());
    expect(imports.length).toBeGreaterThan(0);
    const system = [
      "advapi32.dll",
      "comctl32.dll",
      "dwmapi.dll",
      "kernel32.dll",
      "msvcrt.dll",
      "ole32.dll",
      "shell32.dll",
    ];
    expect(imports.filter((dll) => ![...system, "shlwapi.dll", "user32.dll"].includes(dll))).toEqual([]);
  });

  it("carries the version record, every size of the icon and the manifest, read back by Windows' own calls", async () => {
    const read = await prefix.run([probe, "resources", windowsPath(shipped)]);
    expect(read.code).toBe(0);
    const facts = lines(read.stdout);
    expect(facts).toEqual(
      expect.arrayContaining([
        "version ProductName=tekrin-desktop",
        "version FileVersion=0.1.0",
        "version ProductVersion=0.1.0",
        "manifest common-controls-6=1 per-monitor-v2=1",
      ]),
    );
    const icons = facts.filter((line) => line.startsWith("icon "));
    expect(icons).toEqual(iconFileImages());
    expect(icons.map((line) => line.split(" ")[1])).toEqual(["16x16", "32x32", "48x48", "64x64", "128x128", "256x256"]);
  });
});

describe("tekrin-desktop.exe started under Wine with no WebView2 runtime", () => {
  it("opens its window at 950 × 650 with the minimum 800 × 500, then says in a message box why it cannot go on", async () => {
    const dir = installed([shipped]);
    const app = prefix.run([join(dir, "tekrin-desktop.exe")], {}, 90_000);

    const window = await prefix.run([probe, "window", "30000"], {}, 45_000);
    expect(window.code, window.stdout + window.stderr).toBe(0);
    const seen = lines(window.stdout);
    expect(seen.slice(0, 4)).toEqual(["title Tekrin", "created 950x650", "shrunk 800x500", "maximizable 1"]);
    const [width, height] = seen[4].replace("maximized ", "").split("x").map(Number);
    expect(width).toBeGreaterThan(950);
    expect(height).toBeGreaterThan(650);

    const dialog = await prefix.run([probe, "dialog", "30000"], {}, 45_000);
    expect(dialog.code, dialog.stdout + dialog.stderr).toBe(0);
    expect(lines(dialog.stdout)).toEqual([
      "dialog Tekrin",
      "text running the application failed: the WebView2 runtime is not installed (looked for a WebView2Runtime " +
        "folder beside the program and for the runtime's registration for this machine and for this user)",
    ]);
    // The probe pressed OK: the program ends with failure and leaves no window.
    expect((await app).code).toBe(1);
  });
});

describe("the WebView2 backend, driven by a stand-in loader beside the program", () => {
  const script = /src="(\/assets\/index-[^"]+\.js)"/.exec(readFileSync(resolve(packed, "index.html"), "utf8"))![1];
  const requests: [path: string, file: string, type: string][] = [
    ["/", "index.html", "text/html"],
    ["/er/reports", "index.html", "text/html"],
    [script, script.slice(1), "text/javascript"],
    ["/tekrin.svg", "tekrin.svg", "image/svg+xml"],
    ["/no-such-picture.png", "index.html", "text/html"],
  ];
  const greet = (id: number, args: object) => JSON.stringify({ id, channel: "invoke", command: "greet", args });
  const open = (id: number, path: string) => JSON.stringify({ id, channel: "open", path });
  const invoke = (id: number, command: string, args: object) =>
    JSON.stringify({ id, channel: "invoke", command, args });
  const csv = '\uFEFF"المعرّف","Name"\r\n"1","سلمى ""العتيبي"""\r\n';
  const saveFile = (id: number, suggestedName = "cases_er-central_2026-12-18.csv") =>
    invoke(id, "saveFile", { suggestedName, mimeType: "text/csv", text: csv });
  const scenario = [
    ...requests.map(([path]) => `request tekrin://app${path}`),
    `message tekrin://app/er/reports ${greet(1, { name: "Wine" })}`,
    `message https://elsewhere.example/ ${greet(2, { name: "Wine" })}`,
    `message tekrin://app/ ${greet(3, {})}`,
    `message tekrin://app/ ${open(4, "https://example.org/help")}`,
    `message tekrin://app/ ${open(5, "javascript:alert(1)")}`,
    `message tekrin://app/er/patients ${saveFile(6)}`,
    `message https://elsewhere.example/ ${saveFile(7)}`,
    `message tekrin://app/er/patients ${invoke(8, "saveFile", { suggestedName: "a/b.csv", mimeType: "text/csv", text: "" })}`,
    `message tekrin://app/er/reports ${invoke(9, "print", {})}`,
    `message https://elsewhere.example/ ${invoke(10, "print", {})}`,
    "new-window https://example.org/docs",
    "new-window file:///C:/Windows/win.ini",
    "navigate tekrin://app/login",
    "navigate file:///C:/Windows/win.ini",
    "navigate mailto:desk@example.org",
  ];

  let out = "";
  let results: string[] = [];
  let opened: string[] = [];
  let dialogs: unknown[] = [];
  let exitCode: number | null = null;

  beforeAll(async () => {
    const dir = installed([automation, fakeLoader]);
    out = tempDir("tekrin-fake-view-");
    writeFileSync(join(out, "scenario.txt"), scenario.join("\n") + "\n");
    // The save dialog is answered with a file in the test's folder, as a user would choose one.
    writeFileSync(join(out, "save-answer.txt"), `save ${windowsPath(join(out, "saved.csv"))}`);
    const run = await prefix.run([join(dir, "tekrin-desktop-automation.exe")], {
      TEKRIN_FAKE_VIEW_DIR: windowsPath(out),
      TEKRIN_TEST_OPEN_LOG: windowsPath(join(out, "opened.txt")),
      TEKRIN_TEST_SAVE_ANSWER: windowsPath(join(out, "save-answer.txt")),
      TEKRIN_TEST_DIALOG_LOG: windowsPath(join(out, "dialogs.txt")),
    });
    exitCode = run.code;
    results = lines(readFileSync(join(out, "results.txt"), "utf8"));
    opened = existsSync(join(out, "opened.txt")) ? lines(readFileSync(join(out, "opened.txt"), "utf8")) : [];
    dialogs = existsSync(join(out, "dialogs.txt"))
      ? lines(readFileSync(join(out, "dialogs.txt"), "utf8")).map((line) => JSON.parse(line))
      : [];
  });

  it("creates the view with storage under the local application data, the app scheme, and the page settings", () => {
    expect(exitCode).toBe(0);
    expect(results[0]).toMatch(/^create user-data=C:\\users\\[^\\]+\\AppData\\Local\\com\.tekrin-desktop\.app$/);
    expect(results).toEqual(
      expect.arrayContaining([
        "scheme name=tekrin secure=1 authority=1 origins=0",
        "controller parent=Tekrin",
        "setting IsZoomControlEnabled=0",
        "setting AreBrowserAcceleratorKeysEnabled=0",
        "setting AreDevToolsEnabled=0",
        "setting IsWebMessageEnabled=1",
        "filter tekrin://app/* context=0",
        "script bridge=1 links=1",
        "bounds 950x650",
        "visible 1",
      ]),
    );
    // The page is opened only once everything above is in place, and the view closes with the window.
    expect(results.indexOf("navigate tekrin://app/")).toBeGreaterThan(results.indexOf("script bridge=1 links=1"));
    expect(results.slice(-2)).toEqual(["done", "close"]);
  });

  it.each(requests.map((request, i) => [i + 1, ...request] as const))(
    "answer %i: %s is the table's %s as %s",
    (n, path, file, type) => {
      expect(results).toContain(`answer ${n} tekrin://app${path} status=200 headers=Content-Type: ${type}`);
      expect(readFileSync(join(out, `body-${n}.bin`)).equals(readFileSync(resolve(packed, file)))).toBe(true);
    },
  );

  it("answers greet for the app's page only, and names the missing argument", () => {
    const replies = results.filter((line) => line.startsWith("reply ")).map((line) => JSON.parse(line.slice(6)));
    expect(replies.slice(0, 3)).toEqual([
      { id: 1, result: "Hello, Wine! This greeting comes from the Tekrin desktop host." },
      { id: 2, error: "only the application's page may call the host" },
      { id: 3, error: "invalid args `name` for command `greet`: missing required key `name`" },
    ]);
  });

  it("opens web and mail links through the shell and nothing else, and never opens a second window", () => {
    const replies = results.filter((line) => line.startsWith("reply ")).map((line) => JSON.parse(line.slice(6)));
    expect(replies.slice(3, 5)).toEqual([
      { id: 4, result: null },
      { id: 5, error: "the address is not allowed to be opened" },
    ]);
    expect(results).toEqual(
      expect.arrayContaining([
        "new-window https://example.org/docs handled=1",
        "new-window file:///C:/Windows/win.ini handled=1",
        "navigation tekrin://app/login cancel=0",
        "navigation file:///C:/Windows/win.ini cancel=1",
        "navigation mailto:desk@example.org cancel=1",
      ]),
    );
    expect(opened).toEqual(["https://example.org/help", "https://example.org/docs", "mailto:desk@example.org"]);
  });

  it("answers saveFile and print for the app's page only, writing the exact bytes where the recorded dialog was answered", () => {
    const replies = results.filter((line) => line.startsWith("reply ")).map((line) => JSON.parse(line.slice(6)));
    expect(replies.slice(5)).toEqual([
      { id: 6, result: { outcome: "saved" } },
      { id: 7, error: "only the application's page may call the host" },
      { id: 8, error: "invalid args `suggestedName` for command `saveFile`: `suggestedName` names a folder" },
      { id: 9, result: { outcome: "printed" } },
      { id: 10, error: "only the application's page may call the host" },
    ]);
    expect(readFileSync(join(out, "saved.csv"))).toEqual(Buffer.from(csv, "utf8"));
    expect(dialogs).toEqual([
      { dialog: "save", suggestedName: "cases_er-central_2026-12-18.csv", mimeType: "text/csv" },
      { dialog: "print" },
    ]);
  });
});

describeRuntimeLookup(prefix, tempDir);
describeDeclarations(prefix, tempDir);
