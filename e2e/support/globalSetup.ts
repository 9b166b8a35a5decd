import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { TestProject } from "vitest/node";
import { startTemplateBuild } from "./interfaceTemplate";

declare module "vitest" {
  export interface ProvidedContext {
    /** Where the run keeps the interface it builds once for all the browser flows. */
    interfaceTemplateDir: string;
  }
}

// Runs only when the run holds browser flows; their interface starts building at once.
export default function setup(project: TestProject) {
  const folder = mkdtempSync(join(tmpdir(), "tekrin-e2e-run-"));
  project.provide("interfaceTemplateDir", folder);
  const build = startTemplateBuild(folder);
  return () => {
    if (build.exitCode === null && build.signalCode === null) build.kill();
    rmSync(folder, { recursive: true, force: true });
  };
}
