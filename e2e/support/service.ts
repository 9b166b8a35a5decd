import { spawn, type ChildProcess } from "node:child_process";
import { cpSync, existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { inject } from "vitest";
import { templateReady } from "./interfaceTemplate";
import { buildDir, serviceProgram } from "./paths";

export interface RunningService {
  url: string;
  port: number;
  /** The service's SQLite file, for tests that change what the service keeps (a token's expiry, say). */
  databasePath: string;
  stop(): Promise<void>;
}

/** The service program of the build under test. */
export function serviceBinary(): string {
  if (existsSync(serviceProgram)) return serviceProgram;
  throw new Error(`tekrin-service is not built in ${buildDir}: run make build first`);
}

const READY = /listening on (http:\/\/\S+)/;

/**
 * Starts the real service on the port (0: one the service picks) with a fresh database holding
 * the demo data, and waits for its readiness line. Extra options (--allow-origin, say) follow the
 * fixed ones.
 */
export async function startService(port: number, extraOptions: string[] = []): Promise<RunningService> {
  const folder = mkdtempSync(join(tmpdir(), "tekrin-service-"));
  const databasePath = join(folder, "service.db");
  const child: ChildProcess = spawn(
    serviceBinary(),
    ["--port", String(port), "--db", databasePath, "--seed-demo", ...extraOptions],
    { stdio: ["ignore", "pipe", "pipe"] },
  );
  let output = "";
  const url = await new Promise<string>((ready, fail) => {
    const timer = setTimeout(() => fail(new Error(`service not ready after 20 s:\n${output}`)), 20_000);
    const read = (chunk: Buffer) => {
      output += chunk.toString();
      const match = READY.exec(output);
      if (match) {
        clearTimeout(timer);
        ready(match[1]);
      }
    };
    child.stdout?.on("data", read);
    child.stderr?.on("data", read);
    child.once("exit", (code) => {
      clearTimeout(timer);
      fail(new Error(`service ended with ${code} before it was ready:\n${output}`));
    });
  });
  const exited = new Promise<void>((done) => child.once("exit", () => done()));
  return {
    url,
    port: Number(new URL(url).port),
    databasePath,
    stop: async () => {
      if (child.exitCode === null && child.signalCode === null) {
        child.kill("SIGTERM");
        await exited;
      }
      rmSync(folder, { recursive: true, force: true });
    },
  };
}

/**
 * The interface, built from the sources in this run, in a fresh folder of the caller's
 * own, pointed at the service at the given address.
 */
export async function buildInterfaceFor(serviceUrl: string): Promise<string> {
  // Built once per run of the suite (each build took about 15 s of the two cores).
  const template = await templateReady(inject("interfaceTemplateDir"));
  const standIn = inject("interfaceTemplateUrl");
  const outDir = mkdtempSync(join(tmpdir(), "tekrin-interface-"));
  cpSync(template, outDir, { recursive: true });
  let pointed = 0;
  for (const entry of readdirSync(outDir, { recursive: true, withFileTypes: true })) {
    if (!entry.isFile() || !/\.(js|html)$/.test(entry.name)) continue;
    const file = join(entry.parentPath, entry.name);
    const text = readFileSync(file, "utf8");
    if (!text.includes(standIn)) continue;
    writeFileSync(file, text.replaceAll(standIn, serviceUrl));
    pointed += 1;
  }
  // A bundle that no longer carries the address as one string would keep calling nowhere.
  if (pointed === 0)
    throw new Error(`the built interface does not hold ${standIn}; it cannot be pointed at ${serviceUrl}`);
  return outDir;
}
