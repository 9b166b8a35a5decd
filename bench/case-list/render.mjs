// Time to redraw the emergency-room case list after a poll that changed one row, with 10
// and with 100 rows in the page, in Chromium on a production build. Prints figures; judges none.
/* global window */
import { spawnSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { launchChromium } from "../browser.mjs";
import { serveFolder } from "./serveFolder.mjs";

const root = resolve(import.meta.dirname, "../..");
const runs = Number(process.env.CASE_LIST_RUNS ?? 200);
const folder = mkdtempSync(join(tmpdir(), "tekrin-bench-render-"));
let site;
let browser;
try {
  const built = spawnSync(
    "npx",
    [
      "vite",
      "build",
      "--config",
      "interface/bench/vite.config.ts",
      "--outDir",
      folder,
      "--emptyOutDir",
      "--logLevel",
      "error",
    ],
    { cwd: root, stdio: "inherit" },
  );
  if (built.status !== 0) throw new Error("the bench page did not build");
  site = await serveFolder(folder);
  browser = await launchChromium();
  const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(`http://127.0.0.1:${site.address().port}/`);
  await page.waitForFunction(() => typeof window.measureCaseList === "function");
  const ms = (value) => `${value.toFixed(2)} ms`;
  console.log("rows  redraw median  redraw max  with layout median  with layout max  (runs; one frame is 16.7 ms)");
  for (const rows of [10, 100]) {
    // A first pass warms the code paths up; only the second is reported.
    await page.evaluate(([count]) => window.measureCaseList(count, 20), [rows]);
    const figures = await page.evaluate(([count, times]) => window.measureCaseList(count, times), [rows, runs]);
    console.log(
      `${String(figures.rows).padStart(4)}  ${ms(figures.renderMedian).padStart(13)}  ${ms(figures.renderMax).padStart(10)}` +
        `  ${ms(figures.withLayoutMedian).padStart(18)}  ${ms(figures.withLayoutMax).padStart(15)}  (${figures.runs})`,
    );
  }
  if (errors.length > 0) throw new Error(`the bench page failed: ${errors.join("; ")}`);
} finally {
  await browser?.close();
  site?.close();
  rmSync(folder, { recursive: true, force: true });
}
