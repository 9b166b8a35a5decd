import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";

// The real desktop window, driven over WebDriver; one window at a time.
export default defineConfig({
  test: {
    root: fileURLToPath(new URL(".", import.meta.url)),
    include: ["**/*.test.ts"],
    environment: "node",
    testTimeout: 90_000,
    hookTimeout: 60_000,
    fileParallelism: false,
  },
});
