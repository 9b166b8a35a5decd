import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";

// The Windows program under Wine: one prefix for the whole run, made once in the
// file's setup, and one Windows program at a time on the display.
export default defineConfig({
  test: {
    root: fileURLToPath(new URL(".", import.meta.url)),
    include: ["*.test.ts"],
    environment: "node",
    maxWorkers: 1,
    testTimeout: 120_000,
    hookTimeout: 180_000,
  },
});
