import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { projectRoot } from "../support/paths";

/** What make windows builds. */
export const windowsBuild = resolve(projectRoot, "build-windows");

// Debian's wine64 package puts its loader and server here, not on PATH.
const wineLoader = "/usr/lib/wine/wine64";
const wineServer = "/usr/lib/wine/wineserver";

export interface Finished {
  code: number | null;
  stdout: string;
  stderr: string;
}

/** A Windows path for a file of this machine, through Wine's Z: drive. */
export function windowsPath(path: string): string {
  return "Z:" + path.replaceAll("/", "\\");
}

/** A Wine prefix of its own for one test file: made once, removed with its server. */
export class WinePrefix {
  readonly dir = mkdtempSync(join(tmpdir(), "tekrin-wine-"));

  env(extra: Record<string, string> = {}): NodeJS.ProcessEnv {
    // Mono and Gecko would be offered for download on first start; nothing here needs them.
    return {
      ...process.env,
      WINEPREFIX: this.dir,
      WINEDEBUG: "-all",
      WINEDLLOVERRIDES: "mscoree,mshtml=",
      ...extra,
    };
  }

  async create(): Promise<void> {
    // A server started by a program under test would inherit that program's output pipes and hold
    // them open after it ends; one started here, persistent and detached, keeps them clean.
    await new Promise<void>((done, fail) => {
      const server = spawn(wineServer, ["-p"], { env: this.env(), stdio: "ignore" });
      server.on("error", fail);
      server.on("exit", () => done());
    });
    const boot = await this.run(["wineboot", "--init"], {}, 150_000);
    if (boot.code !== 0) throw new Error(`wineboot failed (${boot.code}): ${boot.stderr}`);
  }

  /** Starts a Windows program; the promise settles when it exits or the time is up (code null). */
  run(args: string[], env: Record<string, string> = {}, timeoutMs = 60_000): Promise<Finished> {
    return new Promise((resolvePromise, reject) => {
      const child = spawn(wineLoader, args, { env: this.env(env), stdio: ["ignore", "pipe", "pipe"] });
      let stdout = "";
      let stderr = "";
      child.stdout.on("data", (chunk: Buffer) => (stdout += chunk.toString()));
      child.stderr.on("data", (chunk: Buffer) => (stderr += chunk.toString()));
      const timer = setTimeout(() => child.kill("SIGKILL"), timeoutMs);
      child.on("error", reject);
      const finish = (code: number | null) => {
        clearTimeout(timer);
        resolvePromise({ code, stdout, stderr });
      };
      child.on("close", finish);
      // A helper process Wine started on the program's behalf may still hold its pipes: what the
      // program wrote has arrived by then, so a short grace after its exit is enough.
      child.on("exit", (code) => setTimeout(() => finish(code), 2_000));
    });
  }

  async remove(): Promise<void> {
    await new Promise<void>((done) => {
      const stop = spawn(wineServer, ["-k"], { env: this.env(), stdio: "ignore" });
      stop.on("close", () => done());
      stop.on("error", () => done());
    });
    rmSync(this.dir, { recursive: true, force: true });
  }
}
