// Processor time Chromium spends on the landing and sign-in screens while nobody touches them:
// the drifting background is the only thing that moves there. Seconds of processor time per
// second on the clock, summed over the browser's processes, with motion and with reduced motion
// (the floor: a still drawing). Prints figures; judges none.
import { readdirSync, readFileSync } from "node:fs";
import { resolve } from "node:path";
import { launchChromium } from "../browser.mjs";
import { serveFolder } from "../case-list/serveFolder.mjs";

const root = resolve(import.meta.dirname, "../..");
const seconds = Number(process.env.SIGN_IN_IDLE_SECONDS ?? 5);
const ticksPerSecond = 100;

function statFields(pid) {
  const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
  // The command name is in parentheses and may hold spaces; the fields after it are fixed.
  return stat.slice(stat.lastIndexOf(")") + 2).split(" ");
}

// Processor ticks of the browser and every process under it, by Chromium's process type.
function ticksByType(browserPid) {
  const parentOf = new Map();
  const ticks = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const fields = statFields(entry);
      parentOf.set(Number(entry), Number(fields[1]));
      ticks.set(Number(entry), Number(fields[11]) + Number(fields[12]));
    } catch {
      /* the process ended between listing and reading */
    }
  }
  const totals = {};
  for (const [pid, used] of ticks) {
    let current = pid;
    while (current > 1 && current !== browserPid) current = parentOf.get(current) ?? 0;
    if (current !== browserPid) continue;
    let type = "browser";
    try {
      type = /--type=([a-z-]+)/.exec(readFileSync(`/proc/${pid}/cmdline`, "utf8"))?.[1] ?? "browser";
    } catch {
      /* gone */
    }
    totals[type] = (totals[type] ?? 0) + used;
  }
  return totals;
}

// The browser is started by this process; its own processes all descend from it.
function browserProcess() {
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      if (
        Number(statFields(entry)[1]) === process.pid &&
        readFileSync(`/proc/${entry}/cmdline`, "utf8").includes("chromium")
      )
        return Number(entry);
    } catch {
      /* gone */
    }
  }
  throw new Error("the browser's process was not found");
}

const site = await serveFolder(resolve(root, "interface/dist"));
const browser = await launchChromium();
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  const browserPid = browserProcess();
  const base = `http://127.0.0.1:${site.address().port}`;
  console.log(`screen  motion          total  gpu-process  renderer  (processor s per s, over ${seconds} s)`);
  for (const path of ["/", "/login"]) {
    for (const motion of ["no-preference", "reduce"]) {
      await page.emulateMedia({ reducedMotion: motion });
      await page.goto(base + path);
      await page.getByTestId("sign-in-drawing").waitFor();
      // The screen's first drawing and its fonts are work of their own, not idle time.
      await page.waitForTimeout(1000);
      const before = ticksByType(browserPid);
      await page.waitForTimeout(seconds * 1000);
      const after = ticksByType(browserPid);
      const rate = (type) => ((after[type] ?? 0) - (before[type] ?? 0)) / ticksPerSecond / seconds;
      const total = Object.keys(after).reduce((sum, type) => sum + rate(type), 0);
      console.log(
        `${path.padEnd(7)} ${motion.padEnd(14)} ${total.toFixed(3).padStart(6)}  ` +
          `${rate("gpu-process").toFixed(3).padStart(11)}  ${rate("renderer").toFixed(3).padStart(8)}`,
      );
    }
  }
} finally {
  await browser.close();
  site.close();
}
