import { spawn, spawnSync, type ChildProcess } from "node:child_process";
import { cpSync, existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { inject } from "vitest";
import { buildDir, projectRoot, serviceProgram } from "./paths";

export interface RunningService {
  url: string;
  port: number;
  stop(): Promise<void>;
}

/** The service program of the build under test. */
export function serviceBinary(): string {
  if (existsSync(serviceProgram)) return serviceProgram;
  throw new Error(`tekrin-service is not built in ${buildDir}: run make build first`);
}

const READY = /listening on (http:\/\/\S+)/;

/**
 * Starts the real service on the port with a fresh database holding the demo data, and waits for
 * its readiness line. Extra options (a short --access-ttl, say) follow the fixed ones.
 */
export async function startService(port: number, extraOptions: string[] = []): Promise<RunningService> {
  const folder = mkdtempSync(join(tmpdir(), "tekrin-service-"));
  const child: ChildProcess = spawn(
    serviceBinary(),
    ["--port", String(port), "--db", join(folder, "service.db"), "--seed-demo", ...extraOptions],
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
    port,
    stop: async () => {
      if (child.exitCode === null && child.signalCode === null) {
        child.kill("SIGTERM");
        await exited;
      }
      rmSync(folder, { recursive: true, force: true });
    },
  };
}

// The address the shared build carries until a copy is pointed at a real service.
const STAND_IN_URL = "http://service.tekrin-e2e.invalid";

function viteBuild(outDir: string, serviceUrl: string): void {
  const result = spawnSync(
    "npx",
    [
      "vite",
      "build",
      "--config",
      "interface/vite.config.ts",
      "--outDir",
      outDir,
      "--emptyOutDir",
      "--logLevel",
      "warn",
    ],
    { cwd: projectRoot, stdio: "inherit", env: { ...process.env, SERVICE_URL: serviceUrl } },
  );
  if (result.status !== 0) throw new Error(`interface build failed with status ${result.status}`);
}

// Built from the sources once per run of the suite, on first use: each build took
// about 15 s of the two cores, once for every file with browser flows.
function sharedBuild(): string {
  const folder = join(inject("interfaceTemplateDir"), "interface");
  if (!existsSync(join(folder, "index.html"))) viteBuild(folder, STAND_IN_URL);
  return folder;
}

/**
 * The interface, built from the sources in this run, in a fresh folder of the caller's
 * own, pointed at the service at the given address.
 */
export function buildInterfaceFor(serviceUrl: string): string {
  const outDir = mkdtempSync(join(tmpdir(), "tekrin-interface-"));
  cpSync(sharedBuild(), outDir, { recursive: true });
  let pointed = 0;
  for (const entry of readdirSync(outDir, { recursive: true, withFileTypes: true })) {
    if (!entry.isFile() || !/\.(js|html)$/.test(entry.name)) continue;
    const file = join(entry.parentPath, entry.name);
    const text = readFileSync(file, "utf8");
    if (!text.includes(STAND_IN_URL)) continue;
    writeFileSync(file, text.replaceAll(STAND_IN_URL, serviceUrl));
    pointed += 1;
  }
  // A bundle that no longer carries the address as one string would keep calling nowhere.
  if (pointed === 0)
    throw new Error(`the built interface does not hold ${STAND_IN_URL}; it cannot be pointed at ${serviceUrl}`);
  return outDir;
}
