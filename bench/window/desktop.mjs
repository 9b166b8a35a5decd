// Drives the desktop window for the benchmarks: its processes as /proc sees them, the local
// service, and a small WebDriver client for the automation build under WebKitWebDriver.
import { spawn } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

export const root = resolve(import.meta.dirname, "../..");
export const buildDir = resolve(root, process.env.BENCH_BUILD_DIR ?? "build");
export const serviceUrl = new URL(process.env.SERVICE_URL ?? "http://127.0.0.1:8787");

export const delay = (ms) => new Promise((r) => setTimeout(r, ms));

export const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor((sorted.length - 1) / 2)];
};

// --- /proc readings -------------------------------------------------------

function statFields(pid) {
  const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
  // comm is in parentheses and may hold spaces; the fields after it are fixed.
  const close = stat.lastIndexOf(")");
  return { comm: stat.slice(stat.indexOf("(") + 1, close), fields: stat.slice(close + 2).split(" ") };
}

function processes() {
  const map = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const { comm, fields } = statFields(entry);
      map.set(Number(entry), { ppid: Number(fields[1]), comm, ticks: Number(fields[11]) + Number(fields[12]) });
    } catch {
      /* gone */
    }
  }
  return map;
}

/** The process and everything under it, each with its name and processor ticks so far. */
export function tree(rootPid) {
  const all = processes();
  const found = [{ pid: rootPid, comm: all.get(rootPid)?.comm ?? "?", ticks: all.get(rootPid)?.ticks ?? 0 }];
  for (let i = 0; i < found.length; i++) {
    for (const [pid, info] of all) if (info.ppid === found[i].pid) found.push({ pid, ...info });
  }
  return found;
}

export function role(rootPid, pid, comm) {
  if (pid === rootPid) return "host";
  if (comm.startsWith("WebKitWebProces")) return "web";
  if (comm.startsWith("WebKitNetworkPr")) return "network";
  return "other";
}

// --- processes -------------------------------------------------------------

export async function freePort() {
  const server = createServer();
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  const { port } = server.address();
  await new Promise((done) => server.close(done));
  return port;
}

export function profileEnv() {
  const base = mkdtempSync(join(tmpdir(), "tekrin-bench-"));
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

export function waitForLine(child, pattern, what, timeoutMs = 30_000) {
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

export async function stop(child) {
  if (child.exitCode !== null || child.signalCode !== null) return;
  const exited = new Promise((done) => child.once("exit", done));
  child.kill("SIGTERM");
  await exited;
}

export async function startService(extra = []) {
  const folder = mkdtempSync(join(tmpdir(), "tekrin-bench-service-"));
  const child = spawn(
    join(buildDir, "tekrin-service"),
    ["--port", serviceUrl.port || "80", "--db", join(folder, "service.db"), "--seed-demo", ...extra],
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

/** A bare web view holding an empty page, kept open; `options` are the probe's own. */
export async function openBare(...options) {
  const profile = profileEnv();
  const child = spawn(join(buildDir, "bench/bare-webview-probe"), ["--hold", ...options], {
    env: profile.env,
    stdio: ["ignore", "pipe", "pipe"],
  });
  await waitForLine(child, /^loaded /m, "bare-webview-probe");
  return {
    pid: child.pid,
    async close() {
      await stop(child);
      rmSync(profile.base, { recursive: true, force: true });
    },
  };
}

// --- WebDriver ---------------------------------------------------------------

export class Session {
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

  navigate(url) {
    return this.call("POST", "/url", { url });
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

/** The desktop window (automation build) under its own WebKitWebDriver, on a fresh profile. */
export async function openWindow() {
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
    return {
      session,
      pid: host.pid,
      async close() {
        await session.call("DELETE", "").catch(() => undefined);
        await stop(driver);
        rmSync(profile.base, { recursive: true, force: true });
      },
    };
  } catch (failure) {
    await stop(driver);
    rmSync(profile.base, { recursive: true, force: true });
    throw failure;
  }
}

// The page is drawn when the document is complete, every face it asked for has
// loaded and the expected element is there.
export const drawn = (selector) =>
  `return document.readyState === "complete" && document.fonts.status === "loaded" && !!document.querySelector(${JSON.stringify(selector)})`;
