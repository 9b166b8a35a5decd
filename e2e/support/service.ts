import { spawn, spawnSync, type ChildProcess } from "node:child_process";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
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

/** Builds the interface into a fresh folder, pointed at the service on the given port. */
export function buildInterfaceFor(serviceUrl: string): string {
  const outDir = mkdtempSync(join(tmpdir(), "tekrin-interface-"));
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
  return outDir;
}
