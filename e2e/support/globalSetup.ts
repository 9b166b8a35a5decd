import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { TestProject } from "vitest/node";
import { adoptTemplate, STAND_IN_URL, startTemplateBuild } from "./interfaceTemplate";

declare module "vitest" {
  export interface ProvidedContext {
    /** Where the run keeps the interface it builds once for all the browser flows. */
    interfaceTemplateDir: string;
    /** The service address the template was built with, which each copy replaces with its own. */
    interfaceTemplateUrl: string;
  }
}

// Runs only when the run holds browser flows; their interface starts building at once, unless
// the caller has just built it (TEKRIN_E2E_INTERFACE, built for TEKRIN_E2E_INTERFACE_URL).
export default function setup(project: TestProject) {
  const folder = mkdtempSync(join(tmpdir(), "tekrin-e2e-run-"));
  project.provide("interfaceTemplateDir", folder);
  const built = process.env.TEKRIN_E2E_INTERFACE;
  if (built) {
    const url = process.env.TEKRIN_E2E_INTERFACE_URL;
    if (!url)
      throw new Error("TEKRIN_E2E_INTERFACE needs TEKRIN_E2E_INTERFACE_URL, the service address it was built with");
    adoptTemplate(folder, built);
    project.provide("interfaceTemplateUrl", url);
    return () => rmSync(folder, { recursive: true, force: true });
  }
  project.provide("interfaceTemplateUrl", STAND_IN_URL);
  const build = startTemplateBuild(folder);
  return () => {
    if (build.exitCode === null && build.signalCode === null) build.kill();
    rmSync(folder, { recursive: true, force: true });
  };
}
