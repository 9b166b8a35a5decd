/// <reference types="vitest/config" />
import { readdirSync, readFileSync } from "node:fs";
import { availableParallelism } from "node:os";
import { fileURLToPath } from "node:url";
import { defineConfig } from "vite";
import react from "@vitejs/plugin-react";
import tailwindcss from "@tailwindcss/vite";

const root = fileURLToPath(new URL(".", import.meta.url));

// Each test file names its environment on its first line ("// @vitest-environment node" or
// "jsdom"): node skips jsdom's set-up, seconds per file. Page files share one jsdom and one module
// cache per worker, which saves most of the suite's set-up time; a file that cannot share them
// says so on its second line ("// @own-page: why"), such as one that replaces a module with
// vi.mock (an earlier file in the worker already imported the real one). A file that declares
// neither environment, or mocks a module in a shared page, stops the run here with its name.
const ENVIRONMENT = /^\/\/ @vitest-environment (node|jsdom)\r?$/;
const OWN_PAGE = /^\/\/ @own-page:/;

function testFilesUnder(folder: string): string[] {
  return readdirSync(`${root}/${folder}`, { withFileTypes: true }).flatMap((entry) => {
    const path = folder ? `${folder}/${entry.name}` : entry.name;
    if (entry.isDirectory()) return entry.name === "node_modules" || entry.name === "dist" ? [] : testFilesUnder(path);
    return /\.test\.tsx?$/.test(entry.name) ? [path] : [];
  });
}

interface TestFile {
  path: string;
  environment: "node" | "jsdom";
  ownPage: boolean;
}

function readTestFile(path: string): TestFile {
  const text = readFileSync(`${root}/${path}`, "utf8");
  const [first = "", second = ""] = text.split("\n", 2);
  const environment = ENVIRONMENT.exec(first)?.[1] as TestFile["environment"] | undefined;
  if (!environment)
    throw new Error(`interface/${path}: the first line must be "// @vitest-environment node" or "jsdom"`);
  const ownPage = OWN_PAGE.test(second);
  if (environment === "jsdom" && !ownPage && /\bvi\.mock\(/.test(text))
    throw new Error(
      `interface/${path}: replaces a module with vi.mock, so it needs "// @own-page: why" on its second line`,
    );
  return { path, environment, ownPage };
}

// Read only by Vitest: a test file's header must not stop a build of the interface or the gallery.
const testFiles = process.env.VITEST ? testFilesUnder("").map(readTestFile) : [];
const filesWhere = (keep: (file: TestFile) => boolean) => testFiles.filter(keep).map((file) => file.path);

export default defineConfig({
  root,
  base: "/",
  publicDir: "public",
  plugins: [react(), tailwindcss()],
  define: {
    __SERVICE_URL__: JSON.stringify(process.env.SERVICE_URL ?? "http://127.0.0.1:8787"),
    __SUPPORT_EMAIL__: JSON.stringify(process.env.SUPPORT_EMAIL ?? "support@tekrin.app"),
  },
  build: {
    outDir: "dist",
    emptyOutDir: true,
    assetsDir: "assets",
  },
  test: {
    root,
    // Vitest keeps a core for itself by default, which leaves one worker on a two-core
    // machine; the files are separate processes and share nothing, so every core runs one.
    maxWorkers: availableParallelism(),
    // Waits for a condition give up after 5 s (test-setup.ts); with Vitest's default 5 s
    // ceiling per test a failed wait showed as a bare time-out instead of its own error.
    testTimeout: 20_000,
    projects: [
      {
        extends: true,
        test: {
          name: "page",
          environment: "jsdom",
          include: filesWhere((file) => file.environment === "jsdom" && !file.ownPage),
          setupFiles: ["./test-setup.ts"],
          isolate: false,
        },
      },
      {
        extends: true,
        test: {
          name: "page-isolated",
          environment: "jsdom",
          include: filesWhere((file) => file.environment === "jsdom" && file.ownPage),
          setupFiles: ["./test-setup.ts"],
        },
      },
      {
        extends: true,
        test: { name: "node", environment: "node", include: filesWhere((file) => file.environment === "node") },
      },
    ],
  },
});
