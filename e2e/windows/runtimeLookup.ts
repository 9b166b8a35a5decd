import { copyFileSync, existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { beforeAll, describe, expect, it } from "vitest";
import { WinePrefix, windowsBuild, windowsPath } from "./wine";

/**
 * The program with no WebView2Loader.dll beside it, finding a stand-in runtime the way it finds the
 * real one: by the runtime's registration in the prefix's registry, or in a WebView2Runtime folder
 * beside it. Registered from wine.test.ts, so the cases share its prefix.
 */
export function describeRuntimeLookup(prefix: WinePrefix, tempDir: (name: string) => string): void {
  const shipped = resolve(windowsBuild, "tekrin-desktop.exe");
  const automation = resolve(windowsBuild, "tekrin-desktop-automation.exe");
  const standInRuntime = resolve(windowsBuild, "fake-runtime/EmbeddedBrowserWebView.dll");
  const standInLoader = resolve(windowsBuild, "fake-loader/WebView2Loader.dll");
  const probe = resolve(windowsBuild, "tests/windows/window-probe.exe");
  const clientPath = ["EBWebView", "x64", "EmbeddedBrowserWebView.dll"];
  const registration = "Software\\Microsoft\\EdgeUpdate\\ClientState\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";

  type Place = { hive: "HKLM" | "HKCU"; view: "32" | "64" };
  const machine32: Place = { hive: "HKLM", view: "32" };

  const lines = (text: string) => text.split(/\r?\n/).filter((line) => line !== "");

  async function reg(args: string[], view: Place["view"]): Promise<void> {
    const done = await prefix.run(["reg", ...args, "/f", `/reg:${view}`]);
    expect(done.code, done.stdout + done.stderr).toBe(0);
  }

  /** Registers `folder` as the runtime's for the length of `body`. */
  async function registered<T>(place: Place, folder: string, body: () => Promise<T>): Promise<T> {
    const key = `${place.hive}\\${registration}`;
    await reg(["add", key, "/v", "EBWebView", "/t", "REG_SZ", "/d", windowsPath(folder)], place.view);
    try {
      return await body();
    } finally {
      await reg(["delete", key], place.view);
    }
  }

  /** A runtime's folder as its installer leaves it: named by its version, the client library inside. */
  function runtimeFolder(version = "120.0.2210.91"): string {
    const folder = join(tempDir("tekrin-runtime-"), "Application", version);
    mkdirSync(join(folder, ...clientPath.slice(0, -1)), { recursive: true });
    copyFileSync(standInRuntime, join(folder, ...clientPath));
    return folder;
  }

  /** The automation build alone in a folder (no loader), with a fixed runtime beside it when asked. */
  function installation(fixedRuntime = false): string {
    const dir = tempDir("tekrin-windows-");
    copyFileSync(automation, join(dir, "tekrin-desktop-automation.exe"));
    if (fixedRuntime) {
      mkdirSync(join(dir, "WebView2Runtime", ...clientPath.slice(0, -1)), { recursive: true });
      copyFileSync(standInRuntime, join(dir, "WebView2Runtime", ...clientPath));
    }
    return dir;
  }

  interface Started {
    code: number | null;
    results: string[];
    opened: string[];
  }

  async function start(dir: string, scenario: string[]): Promise<Started> {
    const out = tempDir("tekrin-fake-view-");
    writeFileSync(join(out, "scenario.txt"), scenario.join("\n") + "\n");
    const run = await prefix.run([join(dir, "tekrin-desktop-automation.exe")], {
      TEKRIN_FAKE_VIEW_DIR: windowsPath(out),
      TEKRIN_TEST_OPEN_LOG: windowsPath(join(out, "opened.txt")),
    });
    const read = (name: string) => (existsSync(join(out, name)) ? lines(readFileSync(join(out, name), "utf8")) : []);
    return { code: run.code, results: read("results.txt"), opened: read("opened.txt") };
  }

  const client = (folder: string) => windowsPath(join(folder, ...clientPath));

  beforeAll(() => {
    if (!existsSync(standInRuntime)) throw new Error(`${standInRuntime} is missing: run make windows first`);
  });

  describe("tekrin-desktop.exe with no loader beside it, and a stand-in runtime registered in the 32-bit view", () => {
    const greet = (id: number, args: object) => JSON.stringify({ id, channel: "invoke", command: "greet", args });
    let folder = "";
    let started: Started;

    beforeAll(async () => {
      folder = runtimeFolder();
      started = await registered(machine32, folder, () =>
        start(installation(), [
          "request tekrin://app/",
          "request tekrin://app/er/reports",
          `message tekrin://app/ ${greet(1, { name: "Wine" })}`,
          `message https://elsewhere.example/ ${greet(2, { name: "Wine" })}`,
          `message tekrin://app/ ${JSON.stringify({ id: 3, channel: "open", path: "https://example.org/help" })}`,
          "new-window https://example.org/docs",
          "navigate file:///C:/Windows/win.ini",
        ]),
      );
    });

    it("loads the registered runtime's client and calls its entry point as an installed runtime, with the options", () => {
      expect(started.code).toBe(0);
      expect(started.results[0]).toBe(`runtime ${client(folder)} type=0 custom-loader=1`);
      expect(started.results[1]).toMatch(
        /^create user-data=C:\\users\\[^\\]+\\AppData\\Local\\com\.tekrin-desktop\.app$/,
      );
      expect(started.results).toEqual(
        expect.arrayContaining([
          "target-version 110.0.1587.40",
          "scheme name=tekrin secure=1 authority=1 origins=0",
          "setting AreDevToolsEnabled=0",
        ]),
      );
      expect(started.results.slice(-2)).toEqual(["done", "close"]);
    });

    it("answers the page, greet, links and navigations through it", () => {
      expect(started.results).toEqual(
        expect.arrayContaining([
          "answer 1 tekrin://app/ status=200 headers=Content-Type: text/html",
          "answer 2 tekrin://app/er/reports status=200 headers=Content-Type: text/html",
          "new-window https://example.org/docs handled=1",
          "navigation file:///C:/Windows/win.ini cancel=1",
        ]),
      );
      const replies = started.results
        .filter((line) => line.startsWith("reply "))
        .map((line) => JSON.parse(line.slice(6)));
      expect(replies).toEqual([
        { id: 1, result: "Hello, Wine! This greeting comes from the Tekrin desktop host." },
        { id: 2, error: "only the application's page may call the host" },
        { id: 3, result: null },
      ]);
      expect(started.opened).toEqual(["https://example.org/help", "https://example.org/docs"]);
    });
  });

  describe("where the runtime is looked for", () => {
    const places: [string, Place][] = [
      ["machine-wide in the 64-bit view", { hive: "HKLM", view: "64" }],
      ["per user", { hive: "HKCU", view: "64" }],
    ];

    it.each(places)("finds a runtime registered %s", async (_, place) => {
      const folder = runtimeFolder();
      const started = await registered(place, folder, () => start(installation(), ["request tekrin://app/"]));
      expect(started.code).toBe(0);
      expect(started.results[0]).toBe(`runtime ${client(folder)} type=0 custom-loader=1`);
      expect(started.results).toContain("answer 1 tekrin://app/ status=200 headers=Content-Type: text/html");
    });

    it("prefers a WebView2Runtime folder beside the program to the registered runtime, as a fixed version", async () => {
      const dir = installation(true);
      const started = await registered(machine32, runtimeFolder(), () => start(dir, ["request tekrin://app/"]));
      expect(started.code).toBe(0);
      expect(started.results[0]).toBe(`runtime ${client(join(dir, "WebView2Runtime"))} type=1 custom-loader=1`);
      expect(started.results).toContain("answer 1 tekrin://app/ status=200 headers=Content-Type: text/html");
    });

    it("hands a WebView2Runtime folder beside the program to a WebView2Loader.dll beside it", async () => {
      const dir = installation(true);
      copyFileSync(standInLoader, join(dir, "WebView2Loader.dll"));
      const started = await start(dir, ["request tekrin://app/"]);
      expect(started.code).toBe(0);
      expect(started.results[0]).toBe(`browser-folder ${windowsPath(join(dir, "WebView2Runtime"))}`);
      expect(started.results[1]).toMatch(/^create user-data=/);
      expect(started.results).toContain("answer 1 tekrin://app/ status=200 headers=Content-Type: text/html");
    });

    it("names the folder when the registration points at one that is gone", async () => {
      const folder = join(tempDir("tekrin-runtime-"), "Application", "120.0.2210.91");
      const dir = tempDir("tekrin-windows-");
      copyFileSync(shipped, join(dir, "tekrin-desktop.exe"));
      await registered(machine32, folder, async () => {
        const app = prefix.run([join(dir, "tekrin-desktop.exe")], {}, 90_000);
        const dialog = await prefix.run([probe, "dialog", "30000"], {}, 45_000);
        expect(dialog.code, dialog.stdout + dialog.stderr).toBe(0);
        expect(lines(dialog.stdout)).toEqual([
          "dialog Tekrin",
          `text running the application failed: the WebView2 runtime registered at ${windowsPath(folder)} is missing: the folder does not exist`,
        ]);
        expect((await app).code).toBe(1);
      });
    });
  });
}
