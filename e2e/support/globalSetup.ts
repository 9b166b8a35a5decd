import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { TestProject } from "vitest/node";

declare module "vitest" {
  export interface ProvidedContext {
    /** Where the run keeps the interface it builds once for all the browser flows. */
    interfaceTemplateDir: string;
  }
}

export default function setup(project: TestProject) {
  const folder = mkdtempSync(join(tmpdir(), "tekrin-e2e-run-"));
  project.provide("interfaceTemplateDir", folder);
  return () => rmSync(folder, { recursive: true, force: true });
}
