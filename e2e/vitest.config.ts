import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";

// Whole-product flows, in two groups. The desktop files (desktop/) share the service's default
// port and the display's one window, so they run one at a time. The Chromium files have ports and
// folders of their own, so several run at a time: three on two cores, as two left the processor
// idle a fifth of the time while flows waited on timers and polls (224 s against 186 s here).
// scripts/test runs each group with --project; a run of this file alone takes them one after the
// other, the desktop files first while the interface for the browser flows builds.
export default defineConfig({
  test: {
    root: fileURLToPath(new URL(".", import.meta.url)),
    exclude: ["**/node_modules/**"],
    environment: "node",
    testTimeout: 90_000,
    hookTimeout: 180_000,
    // A poll ends as soon as its condition holds; the library's one second is too short for a
    // redraw or an answer on a loaded two-core machine, so a poll that names no time waits this long.
    expect: { poll: { timeout: 15_000 } },
    projects: [
      {
        extends: true,
        test: {
          name: "desktop",
          include: ["desktop/**/*.test.ts"],
          maxWorkers: 1,
          sequence: { groupOrder: 1 },
          globalSetup: ["desktop/globalSetup.ts"],
        },
      },
      {
        extends: true,
        test: {
          name: "chromium",
          include: ["*.test.ts"],
          maxWorkers: 3,
          sequence: { groupOrder: 2 },
          globalSetup: ["support/globalSetup.ts"],
        },
      },
    ],
  },
});
