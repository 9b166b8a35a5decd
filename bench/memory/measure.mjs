// Proportional set size of the desktop window's process tree (the host and
// the web-view processes it spawns) on the landing screen and signed in,
// beside a bare web view holding an empty page. Prints figures; judges none.
import { spawn } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

const root = resolve(import.meta.dirname, "../..");
const buildDir = resolve(root, process.env.BENCH_BUILD_DIR ?? "build");
const serviceUrl = new URL(process.env.SERVICE_URL ?? "http://127.0.0.1:8787");
const runs = Number(process.env.MEMORY_RUNS ?? 5);
const organization = { userName: "demo-org", password: "demo-org-password" };

const delay = (ms) => new Promise((r) => setTimeout(r, ms));

// --- /proc readings -------------------------------------------------------

function rollup(pid) {
  const fields = {};
  try {
    for (const line of readFileSync(`/proc/${pid}/smaps_rollup`, "utf8").split("\n")) {
      const m = /^(\w+):\s+(\d+) kB/.exec(line);
      if (m) fields[m[1]] = Number(m[2]);
    }
  } catch {
    return undefined; // the process ended between listing and reading
  }
  return {
    pss: fields.Pss ?? 0,
    anon: fields.Pss_Anon ?? 0,
    file: fields.Pss_File ?? 0,
    shmem: fields.Pss_Shmem ?? 0,
    private: (fields.Private_Clean ?? 0) + (fields.Private_Dirty ?? 0),
  };
}

function parents() {
  const map = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      // comm is in parentheses and may hold spaces; the fields after it are fixed.
      const close = stat.lastIndexOf(")");
      const comm = stat.slice(stat.indexOf("(") + 1, close);
      const ppid = Number(stat.slice(close + 2).split(" ")[1]);
      map.set(Number(entry), { ppid, comm });
    } catch {
      /* gone */
    }
  }
  return map;
}

function tree(rootPid) {
  const all = parents();
  const found = [{ pid: rootPid, comm: all.get(rootPid)?.comm ?? "?" }];
  for (let i = 0; i < found.length; i++) {
    for (const [pid, info] of all) if (info.ppid === found[i].pid) found.push({ pid, comm: info.comm });
  }
  return found;
}

// Sums the tree by role: the process at the root, web processes, network processes, the rest.
function sample(rootPid) {
  const total = { pss: 0, anon: 0, file: 0, shmem: 0, private: 0 };
  const byRole = { host: 0, web: 0, network: 0, other: 0 };
  for (const { pid, comm } of tree(rootPid)) {
    const r = rollup(pid);
    if (!r) continue;
    for (const k of Object.keys(total)) total[k] += r[k];
    const role =
      pid === rootPid
        ? "host"
        : comm.startsWith("WebKitWebProces")
          ? "web"
          : comm.startsWith("WebKitNetworkPr")
            ? "network"
            : "other";
    byRole[role] += r.pss;
  }
  return { ...total, ...byRole };
}

// Reads once a second until eight readings in a row lie within 1 % (at least
// 2 MiB) of each other: the animated background makes the web process grow for
// half a minute or so before it levels off, and a figure taken earlier would
// be a point on that slope.
async function settled(rootPid, what) {
  const window = [];
  const end = Date.now() + 120_000;
  while (Date.now() < end) {
    window.push(sample(rootPid));
    if (window.length > 8) window.shift();
    if (window.length === 8) {
      const values = window.map((s) => s.pss);
      const spread = Math.max(...values) - Math.min(...values);
      if (spread <= Math.max(2048, values[7] / 100)) return window[7];
    }
    await delay(1000);
  }
  process.stderr.write(`memory: ${what} never settled within 120 s; taking the last reading\n`);
  return window[window.length - 1];
}

// --- processes -------------------------------------------------------------

async function freePort() {
  const server = createServer();
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  const { port } = server.address();
  await new Promise((done) => server.close(done));
  return port;
}

function profileEnv() {
  const base = mkdtempSync(join(tmpdir(), "tekrin-memory-"));
  return {
    base,
    env: {
      ...process.env,
      XDG_DATA_HOME: join(base, "data"),
      XDG_CACHE_HOME: join(base, "cache"),
      XDG_CONFIG_HOME: join(base, "config"),
    },
  };
}

function waitForLine(child, pattern, what, timeoutMs = 30_000) {
  return new Promise((ready, fail) => {
    let output = "";
    const timer = setTimeout(
      () => fail(new Error(`${what}: no "${pattern}" after ${timeoutMs / 1000} s\n${output}`)),
      timeoutMs,
    );
    const read = (chunk) => {
      output += chunk.toString();
      const m = pattern.exec(output);
      if (m) {
        clearTimeout(timer);
        ready(m);
      }
    };
    child.stdout?.on("data", read);
    child.stderr?.on("data", read);
    child.once("exit", (code) => {
      clearTimeout(timer);
      fail(new Error(`${what} ended with ${code} before "${pattern}"\n${output}`));
    });
  });
}

async function stop(child) {
  if (child.exitCode !== null || child.signalCode !== null) return;
  const exited = new Promise((done) => child.once("exit", done));
  child.kill("SIGTERM");
  await exited;
}

async function startService() {
  const folder = mkdtempSync(join(tmpdir(), "tekrin-memory-service-"));
  const child = spawn(
    join(buildDir, "tekrin-service"),
    ["--port", serviceUrl.port || "80", "--db", join(folder, "service.db"), "--seed-demo"],
    { stdio: ["ignore", "pipe", "pipe"] },
  );
  await waitForLine(child, /listening on/, "tekrin-service");
  return {
    async stop() {
      await stop(child);
      rmSync(folder, { recursive: true, force: true });
    },
  };
}

// --- WebDriver ---------------------------------------------------------------

class Session {
  constructor(base, id) {
    this.base = base;
    this.path = `/session/${id}`;
  }

  static async open(base, binary) {
    const value = await call(base, "POST", "/session", {
      capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { binary, args: [] } } },
    });
    return new Session(base, value.sessionId);
  }

  call(method, path, body) {
    return call(this.base, method, `${this.path}${path}`, body);
  }

  execute(script) {
    return this.call("POST", "/execute/sync", { script, args: [] });
  }

  async waitFor(script, what, timeoutMs = 30_000) {
    const end = Date.now() + timeoutMs;
    while (Date.now() < end) {
      if (await this.execute(script)) return;
      await delay(100);
    }
    throw new Error(`timed out waiting for ${what}`);
  }

  async element(selector) {
    const found = await this.call("POST", "/element", { using: "css selector", value: selector });
    return Object.values(found)[0];
  }

  async type(selector, text) {
    await this.call("POST", `/element/${await this.element(selector)}/value`, { text });
  }

  async click(selector) {
    await this.call("POST", `/element/${await this.element(selector)}/click`, {});
  }
}

async function call(base, method, path, body) {
  const response = await fetch(`${base}${path}`, {
    method,
    headers: { "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const json = await response.json();
  if (!response.ok) throw new Error(`${method} ${path}: ${json.value?.error}: ${json.value?.message}`);
  return json.value;
}

// The page is drawn when the document is complete, every face it asked for has
// loaded and the expected element is there.
const drawn = (selector) =>
  `return document.readyState === "complete" && document.fonts.status === "loaded" && !!document.querySelector(${JSON.stringify(selector)})`;

// --- the two subjects ---------------------------------------------------------

async function measureBare(...options) {
  const profile = profileEnv();
  const child = spawn(join(buildDir, "bench/bare-webview-probe"), ["--hold", ...options], {
    env: profile.env,
    stdio: ["ignore", "pipe", "pipe"],
  });
  try {
    await waitForLine(child, /^loaded /m, "bare-webview-probe");
    return await settled(child.pid, "bare web view");
  } finally {
    await stop(child);
    rmSync(profile.base, { recursive: true, force: true });
  }
}

async function measureHost() {
  const profile = profileEnv();
  const port = await freePort();
  const driver = spawn("WebKitWebDriver", [`--port=${port}`], {
    env: profile.env,
    stdio: ["ignore", "ignore", "pipe"],
  });
  const base = `http://127.0.0.1:${port}`;
  try {
    for (let i = 0; ; i++) {
      try {
        if ((await fetch(`${base}/status`)).ok) break;
      } catch {
        if (i > 200) throw new Error("WebKitWebDriver did not start");
      }
      await delay(50);
    }
    const session = await Session.open(base, join(buildDir, "tekrin-desktop-automation"));
    const host = tree(driver.pid).find((p) => p.pid !== driver.pid && p.comm.startsWith("tekrin-desktop"));
    if (!host) throw new Error("the desktop program is not among WebKitWebDriver's children");

    await session.waitFor(drawn('a[href="/login"]'), "the landing screen");
    const landing = await settled(host.pid, "landing screen");

    await session.click('a[href="/login"]');
    await session.waitFor(drawn("input[name=userName]"), "the sign-in form");
    await session.type("input[name=userName]", organization.userName);
    await session.type("input[name=password]", organization.password);
    await session.click("form button[type=submit]");
    await session.waitFor(`return location.pathname === "/home"`, "the organization's home");
    await session.waitFor(drawn("body"), "the home drawn");
    const signedIn = await settled(host.pid, "signed in");

    await session.call("DELETE", "");
    return { landing, signedIn };
  } finally {
    await stop(driver);
    rmSync(profile.base, { recursive: true, force: true });
  }
}

// --- figures ------------------------------------------------------------------

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor((sorted.length - 1) / 2)];
};
const mib = (kb) => (kb / 1024).toFixed(1);
const pick = (samples, key) => median(samples.map((s) => s[key]));

function describe(label, samples, floors = []) {
  const pss = pick(samples, "pss");
  const parts = ["host", "web", "network", "other"].map((k) => `${k} ${mib(pick(samples, k))}`).join(", ");
  const ratios = floors.map(([name, floor]) => `ratio ${(pss / floor).toFixed(2)} ${name}`).join(", ");
  console.log(
    `${label.padEnd(30)} ${mib(pss).padStart(6)} MiB PSS${ratios ? `, ${ratios}` : ""}` +
      ` (${parts}; anonymous ${mib(pick(samples, "anon"))}, file ${mib(pick(samples, "file"))}, shared memory ${mib(pick(samples, "shmem"))};` +
      ` private ${mib(pick(samples, "private"))})`,
  );
}

const service = await startService();
const bare = [];
const bareSoftware = [];
const landing = [];
const signedIn = [];
try {
  // Alternating the subjects spreads any change in the machine's load over both.
  for (let i = 0; i < runs; i++) {
    bare.push(await measureBare());
    bareSoftware.push(await measureBare("--no-gpu-compositing"));
    const host = await measureHost();
    landing.push(host.landing);
    signedIn.push(host.signedIn);
  }
} finally {
  await service.stop();
}

// The desktop window paints without GPU compositing; the second floor does the same.
const floors = [
  ["to the bare web view", pick(bare, "pss")],
  ["to it without GPU compositing", pick(bareSoftware, "pss")],
];
console.log(`memory, proportional set size of each window's process tree (median of ${runs}):`);
// Library pages shared with other WebKit programs running at the same time lower every PSS figure;
// the private figure (pages no other process maps) does not move with them.
describe("bare web view", bare);
describe("bare, no GPU compositing", bareSoftware);
describe("landing screen", landing, floors);
describe("signed in (organization)", signedIn, floors);
console.log(
  `web process alone: landing ${mib(pick(landing, "web"))} MiB, signed in ${mib(pick(signedIn, "web"))} MiB,` +
    ` bare ${mib(pick(bare, "web"))} MiB, bare without GPU compositing ${mib(pick(bareSoftware, "web"))} MiB`,
);
