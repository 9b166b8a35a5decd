import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";

// Whole-product flows: a real browser or the real desktop window (desktop/),
// one file at a time
// (they share the loopback port 4173 and the machine's two cores).
export default defineConfig({
  test: {
    root: fileURLToPath(new URL(".", import.meta.url)),
    include: ["**/*.test.ts"],
    exclude: ["**/node_modules/**"],
    environment: "node",
    testTimeout: 90_000,
    hookTimeout: 180_000,
    fileParallelism: false,
    globalSetup: ["support/globalSetup.ts"],
  },
});
