import { spawnSync } from "node:child_process";
import {
  copyFileSync,
  existsSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  readdirSync,
  rmSync,
  writeFileSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { ensureDisplay, stopDisplay } from "../support/display";
import { projectRoot } from "../support/paths";
import { WinePrefix, windowsBuild, windowsPath } from "./wine";

const version = /project\(tekrin VERSION ([0-9.]+)/.exec(
  readFileSync(resolve(projectRoot, "CMakeLists.txt"), "utf8"),
)![1];
const setupName = `tekrin-desktop-setup-${version}.exe`;
const setup = resolve(windowsBuild, setupName);
const shipped = resolve(windowsBuild, "tekrin-desktop.exe");
const fakeLoader = resolve(windowsBuild, "fake-loader/WebView2Loader.dll");
const probe = resolve(windowsBuild, "tests/windows/shell-probe.exe");
const uninstallKey = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\com.tekrin-desktop.app";

const prefix = new WinePrefix();
const made: string[] = [];
function tempDir(name: string): string {
  const dir = mkdtempSync(join(tmpdir(), name));
  made.push(dir);
  return dir;
}

// The prefix's user, as Wine names the folder after the account running it.
function userFolder(): string {
  const users = join(prefix.dir, "drive_c/users");
  return join(
    users,
    readdirSync(users).find((name) => name !== "Public")!,
  );
}
const installDir = () => join(userFolder(), "AppData/Local/Programs/Tekrin");
const shortcut = () => join(userFolder(), "AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tekrin.lnk");
const userData = () => join(userFolder(), "AppData/Local/com.tekrin-desktop.app");
const windowsInstallDir = () => `C:\\users\\${userFolder().split("/").pop()}\\AppData\\Local\\Programs\\Tekrin`;

const lines = (text: string) => text.split(/\r*\n/).filter((line) => line !== "");

/** The values under the program's Uninstall key, or undefined when there is no key. */
async function uninstallEntries(): Promise<Record<string, string> | undefined> {
  const query = await prefix.run(["reg", "query", uninstallKey]);
  if (query.code !== 0) return undefined;
  const entries: Record<string, string> = {};
  for (const line of lines(query.stdout)) {
    const match = /^\s+(\S+)\s+REG_\w+\s+(.*)$/.exec(line);
    if (match) entries[match[1]] = match[2].trim();
  }
  return entries;
}

async function until(what: string, test: () => boolean | Promise<boolean>, ms = 60_000): Promise<void> {
  const end = Date.now() + ms;
  while (!(await test())) {
    if (Date.now() > end) throw new Error(`${what}: not within ${ms / 1000} s`);
    await new Promise((r) => setTimeout(r, 200));
  }
}

beforeAll(async () => {
  for (const file of [setup, shipped, fakeLoader, probe])
    if (!existsSync(file)) throw new Error(`${file} is missing: run make windows-installer first`);
  await ensureDisplay();
  await prefix.create();
});

afterAll(async () => {
  await prefix.remove();
  for (const dir of made) rmSync(dir, { recursive: true, force: true });
  stopDisplay();
});

describe("the Windows installer under Wine", () => {
  it("says in the chosen language that the WebView2 runtime is missing and where to get it", async () => {
    for (const [locale, text] of [
      ["en_US.UTF-8", "Tekrin needs the Microsoft Edge WebView2 Runtime, which is not installed on this computer."],
      ["ar_SA.UTF-8", "يحتاج تكرين إلى Microsoft Edge WebView2 Runtime، وهو غير مثبت على هذا الحاسوب."],
    ]) {
      const locales = { LANG: locale, LC_ALL: locale };
      const installer = prefix.run([setup], locales, 90_000);
      const seen = await prefix.run([probe, "dialogs", "30000", "2"], locales, 60_000);
      await prefix.run(["taskkill", "/F", "/IM", setupName]);
      await installer;
      const said = lines(seen.stdout);
      // The language is asked first; the runtime's message follows in it.
      expect(said[0]).toBe("dialog Installer Language");
      expect(said).toContain(`text ${text}`);
      expect(said).toContain("https://developer.microsoft.com/microsoft-edge/webview2/");
    }
    expect(existsSync(installDir())).toBe(false);
  });

  it("installs silently for the user alone: the program, its uninstaller, the Start-menu shortcut and the Uninstall entries", async () => {
    const run = await prefix.run([setup, "/S"], {}, 90_000);
    expect(run.code).toBe(0);
    expect(readdirSync(installDir()).sort()).toEqual(["tekrin-desktop.exe", "uninstall.exe"]);
    expect(readFileSync(join(installDir(), "tekrin-desktop.exe")).equals(readFileSync(shipped))).toBe(true);

    expect(existsSync(shortcut())).toBe(true);
    const link = await prefix.run([probe, "shortcut", windowsPath(shortcut())]);
    expect(lines(link.stdout)).toContain(`target ${windowsInstallDir()}\\tekrin-desktop.exe`);
    // Wine keeps no property store in shortcuts, so the AppUserModelID the installer
    // sets there cannot be read back here; on Windows the shortcut carries it.

    const entries = await uninstallEntries();
    expect(entries).toMatchObject({
      DisplayName: "Tekrin",
      DisplayVersion: version,
      Publisher: "Tekrin",
      DisplayIcon: `${windowsInstallDir()}\\tekrin-desktop.exe,0`,
      UninstallString: `"${windowsInstallDir()}\\uninstall.exe"`,
      QuietUninstallString: `"${windowsInstallDir()}\\uninstall.exe" /S`,
      InstallLocation: windowsInstallDir(),
    });
    // In kilobytes: the program alone is more than a megabyte.
    expect(Number.parseInt(entries!.EstimatedSize, 16)).toBeGreaterThan(1024);
  });

  it("carries the WebView2 loader and a fixed-version runtime that lie beside its script, and the installed program starts on them", async () => {
    const extras = tempDir("tekrin-installer-extras-");
    copyFileSync(fakeLoader, join(extras, "WebView2Loader.dll"));
    mkdirSync(join(extras, "WebView2Runtime"));
    writeFileSync(join(extras, "WebView2Runtime", "msedgewebview2.exe"), "stands for the runtime");
    const out = join(extras, setupName);
    const build = spawnSync(resolve(projectRoot, "scripts/build-windows-installer"), {
      env: { ...process.env, INSTALLER_EXTRAS: extras, INSTALLER_OUT: out },
      encoding: "utf8",
    });
    expect(build.status, build.stderr).toBe(0);

    // Over the installation before: an upgrade in place.
    expect((await prefix.run([out, "/S"], {}, 90_000)).code).toBe(0);
    expect(readdirSync(installDir()).sort()).toEqual([
      "WebView2Loader.dll",
      "WebView2Runtime",
      "tekrin-desktop.exe",
      "uninstall.exe",
    ]);
    expect(readdirSync(join(installDir(), "WebView2Runtime"))).toEqual(["msedgewebview2.exe"]);

    const view = tempDir("tekrin-installed-view-");
    writeFileSync(join(view, "scenario.txt"), "request tekrin://app/\n");
    const started = await prefix.run([join(installDir(), "tekrin-desktop.exe")], {
      TEKRIN_FAKE_VIEW_DIR: windowsPath(view),
    });
    expect(started.code).toBe(0);
    const results = lines(readFileSync(join(view, "results.txt"), "utf8"));
    expect(results).toContain(`browser-folder ${windowsInstallDir()}\\WebView2Runtime`);
    expect(results.find((line) => line.startsWith("answer 1 tekrin://app/ status=200"))).toBeDefined();
    expect(results).toContain("done");
  });

  it("uninstalls silently: the program's files, the shortcut and the Uninstall entries go, the user's data stays", async () => {
    mkdirSync(userData(), { recursive: true });
    writeFileSync(join(userData(), "Local Storage"), "the session and the language");
    const run = await prefix.run([join(installDir(), "uninstall.exe"), "/S"], {}, 90_000);
    expect(run.code).toBe(0);
    // The uninstaller hands over to a copy of itself, so its work ends after it does.
    await until("the program's folder removed", () => !existsSync(installDir()));
    expect(existsSync(shortcut())).toBe(false);
    await until("the Uninstall entries removed", async () => (await uninstallEntries()) === undefined);
    expect(readFileSync(join(userData(), "Local Storage"), "utf8")).toBe("the session and the language");
  });
});
