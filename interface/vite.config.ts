/// <reference types="vitest/config" />
import { readdirSync, readFileSync } from "node:fs";
import { availableParallelism } from "node:os";
import { fileURLToPath } from "node:url";
import { defineConfig } from "vite";
import react from "@vitejs/plugin-react";
import tailwindcss from "@tailwindcss/vite";

const root = fileURLToPath(new URL(".", import.meta.url));

// Tests that need no page: neither they nor the code they drive touch document,
// window or localStorage. They skip jsdom's set-up, seconds per file. A test left
// off only runs slower; one listed wrongly fails at once on "document is not defined".
const nodeTests = [
  "core/api/ServiceClient.test.ts",
  "core/api/areaCall.test.ts",
  "core/auth/AuthService.test.ts",
  "core/auth/accessRules.test.ts",
  "emergency_room/caseForm.test.ts",
  "emergency_room/patients/minuteTicker.test.ts",
  "emergency_room/physicianForm.test.ts",
  "kit/export/csv.test.ts",
  "kit/export/fetchAllPages.test.ts",
  "kit/localization/dictionaries.test.ts",
  "kit/pagination/pageWithinList.test.ts",
  "kit/theme/contrast.test.ts",
  "kit/theme/mergeClasses.test.ts",
  "layers.test.ts",
  "organization/accounts/accountSchemas.test.ts",
];

// Page tests share one jsdom and one module cache per worker, which saves most of the
// suite's set-up time. A file that replaces a module (vi.mock) needs a cache of its
// own, or the module its subject already imported in an earlier file stays the real one.
function testFilesUnder(folder: string): string[] {
  return readdirSync(`${root}/${folder}`, { withFileTypes: true }).flatMap((entry) => {
    const path = folder ? `${folder}/${entry.name}` : entry.name;
    if (entry.isDirectory()) return entry.name === "node_modules" || entry.name === "dist" ? [] : testFilesUnder(path);
    return /\.test\.tsx?$/.test(entry.name) ? [path] : [];
  });
}
const pageTests = testFilesUnder("").filter((file) => !nodeTests.includes(file));
const replacesModules = (file: string) => /\bvi\.mock\(/.test(readFileSync(`${root}/${file}`, "utf8"));
// A file that counts every notice on screen gets a notification store of its own: calls an
// earlier file left on their way in the same worker can still fail into the shared one.
const countsEveryNotice = ["core/api/areas.test.tsx"];
const isolatedPageTests = pageTests.filter((file) => replacesModules(file) || countsEveryNotice.includes(file));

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
          include: pageTests.filter((file) => !isolatedPageTests.includes(file)),
          setupFiles: ["./test-setup.ts"],
          isolate: false,
        },
      },
      {
        extends: true,
        test: {
          name: "page-isolated",
          environment: "jsdom",
          include: isolatedPageTests,
          setupFiles: ["./test-setup.ts"],
        },
      },
      { extends: true, test: { name: "node", environment: "node", include: nodeTests } },
    ],
  },
});
