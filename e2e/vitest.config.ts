import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";

// Whole-product flows, in two groups. The desktop files (desktop/) share the service's default
// port and the display's one window, so they run one at a time. The Chromium files spend most of
// their time waiting on the browser and the service and have ports and folders of their own, so
// two run at a time, and nothing of theirs meets the desktop files': scripts/test runs the two
// groups side by side, one runner each (--project). A run of this file alone takes them one after
// the other, the desktop files first while the interface for the browser flows builds.
export default defineConfig({
  test: {
    root: fileURLToPath(new URL(".", import.meta.url)),
    exclude: ["**/node_modules/**"],
    environment: "node",
    testTimeout: 90_000,
    hookTimeout: 180_000,
    projects: [
      {
        extends: true,
        test: { name: "desktop", include: ["desktop/**/*.test.ts"], maxWorkers: 1, sequence: { groupOrder: 1 } },
      },
      {
        extends: true,
        test: {
          name: "chromium",
          include: ["*.test.ts"],
          maxWorkers: 2,
          sequence: { groupOrder: 2 },
          globalSetup: ["support/globalSetup.ts"],
        },
      },
    ],
  },
});
