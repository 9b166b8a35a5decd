// The JavaScript heap of the emergency-room cases screen after its first poll and
// after 100 more, against the real local service: the screen that stays open all
// shift must not grow with every refresh. Prints figures; judges none.
/* global document */
import { spawn, spawnSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { createServer as createNetServer } from "node:net";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { launchChromium } from "../browser.mjs";
import { serveFolder } from "./serveFolder.mjs";

const root = resolve(import.meta.dirname, "../..");
const buildDir = resolve(root, process.env.BENCH_BUILD_DIR ?? "build");
const polls = Number(process.env.CASE_LIST_POLLS ?? 100);
const room = { userName: "er-central", password: "er-central-password" };
const POLL_MS = 20_000;

async function freePort() {
  const server = createNetServer();
  await new Promise((done, fail) => server.once("error", fail).listen(0, "127.0.0.1", done));
  const { port } = server.address();
  await new Promise((done) => server.close(done));
  return port;
}

async function startService(port, allowOrigin, folder) {
  const child = spawn(
    join(buildDir, "tekrin-service"),
    ["--port", String(port), "--db", join(folder, "service.db"), "--seed-demo", "--allow-origin", allowOrigin],
    { stdio: ["ignore", "pipe", "pipe"] },
  );
  let output = "";
  await new Promise((ready, fail) => {
    const read = (chunk) => {
      output += chunk;
      if (/listening on/.test(output)) ready();
    };
    child.stdout.on("data", read);
    child.stderr.on("data", read);
    child.once("exit", (code) => fail(new Error(`service ended with ${code}:\n${output}`)));
  });
  return child;
}

async function heapAfterCollection(cdp) {
  await cdp.send("HeapProfiler.collectGarbage");
  await cdp.send("HeapProfiler.collectGarbage");
  const { usedSize } = await cdp.send("Runtime.getHeapUsage");
  return usedSize;
}

const kib = (bytes) => `${(bytes / 1024).toFixed(0)} KiB`;

const folder = mkdtempSync(join(tmpdir(), "tekrin-bench-cases-"));
const servicePort = await freePort();
const sitePort = await freePort();
const serviceUrl = `http://127.0.0.1:${servicePort}`;
const siteUrl = `http://127.0.0.1:${sitePort}`;
let service;
let site;
let browser;
try {
  const dist = join(folder, "interface");
  const built = spawnSync(
    "npx",
    ["vite", "build", "--config", "interface/vite.config.ts", "--outDir", dist, "--emptyOutDir", "--logLevel", "error"],
    { cwd: root, stdio: "inherit", env: { ...process.env, SERVICE_URL: serviceUrl } },
  );
  if (built.status !== 0) throw new Error("the interface did not build");
  service = await startService(servicePort, siteUrl, folder);
  site = await serveFolder(dist, sitePort);
  browser = await launchChromium();
  const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  // Polls come from the page's timers; the clock turns them without waiting 20 s each.
  await page.clock.install();
  let answered = 0;
  page.on("requestfinished", (request) => {
    if (new URL(request.url()).pathname === "/api/emergency-room/emergency-cases") answered += 1;
  });
  await page.goto(`${siteUrl}/er/login`);
  await page.evaluate(() => localStorage.setItem("tekrin-language", "en"));
  await page.reload();
  await page.getByPlaceholder("Enter your username").fill(room.userName);
  await page.getByPlaceholder("Enter your password").fill(room.password);
  await page.getByRole("button", { name: "Login" }).click();
  await page.waitForURL((url) => url.pathname === "/er/reports");
  await page.goto(`${siteUrl}/er/patients`);
  await page.getByRole("columnheader", { name: "Created At" }).waitFor();
  await page.waitForFunction(() => document.querySelectorAll("tbody tr").length >= 2);
  const cdp = await page.context().newCDPSession(page);

  const poll = async () => {
    const before = answered;
    await page.clock.runFor(POLL_MS);
    while (answered === before) await new Promise((done) => setTimeout(done, 5));
  };
  // Read at intervals, so steady growth shows apart from a single step.
  const readings = [];
  for (let index = 1; index <= polls; index += 1) {
    await poll();
    if (index === 1 || index % 25 === 0) readings.push([index, await heapAfterCollection(cdp)]);
  }
  const [, first] = readings[0];
  for (const [index, used] of readings) {
    const change = used - first;
    console.log(
      `case list heap after poll ${String(index).padStart(3)}: ${kib(used)} (${change >= 0 ? "+" : ""}${kib(change)})`,
    );
  }
} finally {
  await browser?.close();
  site?.close();
  service?.kill("SIGTERM");
  rmSync(folder, { recursive: true, force: true });
}
