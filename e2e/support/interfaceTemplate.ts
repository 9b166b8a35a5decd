import { spawn, spawnSync, type ChildProcess } from "node:child_process";
import { cpSync, existsSync, mkdtempSync, readFileSync, renameSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { projectRoot } from "./paths";

// The address the shared build carries until a copy is pointed at a real service.
export const STAND_IN_URL = "http://service.tekrin-e2e.invalid";

const templateOf = (run: string) => join(run, "interface");
const failureOf = (run: string) => join(run, "build-failed.txt");

/**
 * Starts building the interface from the sources into the run's folder, in the background: the
 * build (about 15 s of the two cores) overlaps the desktop flows, which do not need it. It is
 * built aside and moved in one step, so a reader never sees half a build; a failure leaves its
 * output in the run's folder for the files that wait on it.
 */
export function startTemplateBuild(run: string): ChildProcess {
  // The faces come first and in the foreground: without them the build falls back to the
  // system's fonts, and the gallery's build, which makes them too, must not race this one.
  const fonts = spawnSync("scripts/build-fonts", { cwd: projectRoot, stdio: "inherit" });
  if (fonts.status !== 0) throw new Error(`scripts/build-fonts failed with status ${fonts.status}`);
  const staging = mkdtempSync(join(run, "staging-"));
  // Vitest sets NODE_ENV to "test", which would make Vite bundle React's development build.
  const env = { ...process.env, NODE_ENV: "production", SERVICE_URL: STAND_IN_URL };
  const child = spawn(
    "npx",
    [
      "vite",
      "build",
      "--config",
      "interface/vite.config.ts",
      "--outDir",
      staging,
      "--emptyOutDir",
      "--logLevel",
      "warn",
    ],
    { cwd: projectRoot, env, stdio: ["ignore", "pipe", "pipe"] },
  );
  let output = "";
  child.stdout?.on("data", (chunk: Buffer) => (output += chunk.toString()));
  child.stderr?.on("data", (chunk: Buffer) => (output += chunk.toString()));
  child.on("error", (error) => writeFileSync(failureOf(run), `could not start the build: ${error.message}`));
  child.on("close", (code, signal) => {
    if (code === 0) renameSync(staging, templateOf(run));
    else writeFileSync(failureOf(run), `interface build ended with ${code ?? signal}:\n${output}`);
  });
  return child;
}

/**
 * Takes an interface just built from these sources (`make test` builds one for the desktop
 * program) as the run's template instead of building the same again; it carries the service
 * address it was built with where a template of our own carries the stand-in. Copied, so a
 * rebuild meanwhile cannot reach the files under test.
 */
export function adoptTemplate(run: string, built: string): void {
  const source = resolve(projectRoot, built);
  if (!existsSync(join(source, "index.html"))) throw new Error(`no built interface in ${source}`);
  const staging = mkdtempSync(join(run, "staging-"));
  cpSync(source, staging, { recursive: true });
  renameSync(staging, templateOf(run));
}

/** The run's built interface, once its background build has finished. */
export async function templateReady(run: string, timeoutMs = 300_000): Promise<string> {
  const template = templateOf(run);
  for (let waited = 0; ; waited += 200) {
    if (existsSync(join(template, "index.html"))) return template;
    if (existsSync(failureOf(run))) throw new Error(readFileSync(failureOf(run), "utf8"));
    if (waited >= timeoutMs) throw new Error(`the interface build in ${run} did not finish within ${timeoutMs} ms`);
    await new Promise((done) => setTimeout(done, 200));
  }
}
