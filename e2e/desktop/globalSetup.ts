import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { TestProject } from "vitest/node";

declare module "vitest" {
  export interface ProvidedContext {
    /** Where the run keeps the desktop window's profiles; removed with everything in it when the run ends. */
    desktopProfilesDir: string;
  }
}

export default function setup(project: TestProject) {
  const folder = mkdtempSync(join(tmpdir(), "tekrin-desktop-run-"));
  project.provide("desktopProfilesDir", folder);
  return () => rmSync(folder, { recursive: true, force: true });
}
