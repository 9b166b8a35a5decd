import { resolve } from "node:path";

export const projectRoot = resolve(import.meta.dirname, "../..");
export const interfaceDist = resolve(projectRoot, "interface/dist");
export const galleryDist = resolve(projectRoot, "interface/gallery/dist");
/** The build the suites run against: build/, or the folder TEKRIN_BUILD_DIR names. */
export const buildDir = resolve(projectRoot, process.env.TEKRIN_BUILD_DIR ?? "build");
export const serviceProgram = resolve(buildDir, "tekrin-service");
export const automationProgram = resolve(buildDir, "tekrin-desktop-automation");
/** Screenshots are kept as artefacts in the shared build folder whichever build runs. */
export const screenshotDir = resolve(projectRoot, "build/screenshots");
