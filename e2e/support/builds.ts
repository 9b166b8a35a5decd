import { spawnSync } from "node:child_process";
import { existsSync } from "node:fs";
import { join } from "node:path";
import { galleryDist, interfaceDist, projectRoot } from "./paths";

function run(script: string): void {
  // Vitest sets NODE_ENV to "test", which would make Vite bundle React's development build.
  const env = { ...process.env, NODE_ENV: "production" };
  const result = spawnSync("npm", ["run", "--silent", script], { cwd: projectRoot, stdio: "inherit", env });
  if (result.status !== 0) throw new Error(`npm run ${script} failed with status ${result.status}`);
}

/**
 * The built interface that the desktop program packs; `make test` builds it
 * first, a lone run of the suite builds it when it is missing
 * (TEKRIN_E2E_REBUILD=1 forces a fresh build).
 */
export function ensureInterfaceBuilt(): string {
  if (process.env.TEKRIN_E2E_REBUILD === "1" || !existsSync(join(interfaceDist, "index.html"))) run("build");
  return interfaceDist;
}

/** The kit's gallery page, built afresh: it is never part of the packed interface. */
export function buildGallery(): string {
  run("build:gallery");
  return galleryDist;
}
