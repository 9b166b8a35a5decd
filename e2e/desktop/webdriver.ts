// A small W3C WebDriver client for WebKitWebDriver driving tekrin-desktop's
// automation build, which is the shipped program's sources plus automation.
import { spawn, spawnSync, type ChildProcess } from "node:child_process";
import { mkdtempSync, mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { inject } from "vitest";
import { automationProgram, screenshotDir } from "../support/paths";
import { freePort } from "../support/ports";

export interface DesktopProfile {
  dataHome: string;
  cacheHome: string;
  openLog: string;
  /** The automation build's record of the notifications it was asked to show, one JSON line each. */
  notifyLog: string;
  /** Writing to this file stands for a click on the last notification. */
  notifyClick: string;
}

// In the run's own folder, which goes when the run ends: a profile can outlive its test (a window
// restarted on it), and each run used to leave one folder per flow behind.
export function newProfile(): DesktopProfile {
  const base = mkdtempSync(join(inject("desktopProfilesDir"), "profile-"));
  const profile = {
    dataHome: join(base, "data"),
    cacheHome: join(base, "cache"),
    openLog: join(base, "opened.txt"),
    notifyLog: join(base, "notified.jsonl"),
    notifyClick: join(base, "notification-click"),
  };
  mkdirSync(profile.dataHome);
  mkdirSync(profile.cacheHome);
  writeFileSync(profile.openLog, "");
  writeFileSync(profile.notifyLog, "");
  return profile;
}

export class Driver {
  private constructor(
    private readonly process: ChildProcess,
    private readonly base: string,
  ) {}

  /** `env` adds to or, with undefined, takes from what the program is started with. */
  static async start(profile: DesktopProfile, env: Record<string, string | undefined> = {}): Promise<Driver> {
    const port = await freePort();
    const child = spawn("WebKitWebDriver", [`--port=${port}`], {
      stdio: ["ignore", "ignore", "pipe"],
      env: {
        ...process.env,
        XDG_DATA_HOME: profile.dataHome,
        XDG_CACHE_HOME: profile.cacheHome,
        TEKRIN_TEST_OPEN_LOG: profile.openLog,
        TEKRIN_TEST_NOTIFY_LOG: profile.notifyLog,
        TEKRIN_TEST_NOTIFY_CLICK: profile.notifyClick,
        // No session bus unless the test brings one: the program is unique on its bus, and
        // GLib would otherwise start one shared by every window on the display, so a window
        // started while the last one is still closing would hand over to it.
        DBUS_SESSION_BUS_ADDRESS: "unix:path=/nonexistent/tekrin-no-session-bus",
        ...env,
      },
    });
    const driver = new Driver(child, `http://127.0.0.1:${port}`);
    for (let i = 0; i < 200; i++) {
      try {
        const status = await fetch(`${driver.base}/status`);
        if (status.ok) return driver;
      } catch {
        /* not listening yet */
      }
      await new Promise((r) => setTimeout(r, 50));
    }
    child.kill();
    throw new Error("WebKitWebDriver did not start");
  }

  async stop(): Promise<void> {
    this.process.kill();
  }

  async request<T = unknown>(method: string, path: string, body?: unknown): Promise<T> {
    const response = await fetch(`${this.base}${path}`, {
      method,
      headers: { "Content-Type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const json = (await response.json()) as { value: T & { error?: string; message?: string } };
    if (!response.ok) throw new Error(`${method} ${path}: ${json.value.error}: ${json.value.message}`);
    return json.value;
  }

  async openWindow(): Promise<Session> {
    const value = await this.request<{ sessionId: string }>("POST", "/session", {
      capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { binary: automationProgram, args: [] } } },
    });
    return new Session(this, `/session/${value.sessionId}`);
  }
}

export interface Rect {
  x: number;
  y: number;
  width: number;
  height: number;
}

export class Session {
  constructor(
    private readonly driver: Driver,
    private readonly path: string,
  ) {}

  private call<T>(method: string, path: string, body?: unknown): Promise<T> {
    return this.driver.request<T>(method, `${this.path}${path}`, body);
  }

  url(): Promise<string> {
    return this.call("GET", "/url");
  }

  navigate(url: string): Promise<void> {
    return this.call("POST", "/url", { url });
  }

  async type(selector: string, text: string): Promise<void> {
    const id = await this.find(selector);
    await this.call("POST", `/element/${id}/value`, { text });
  }

  private async find(selector: string): Promise<string> {
    const element = await this.call<Record<string, string>>("POST", "/element", {
      using: "css selector",
      value: selector,
    });
    return Object.values(element)[0];
  }

  rect(): Promise<Rect> {
    return this.call("GET", "/window/rect");
  }

  setRect(size: { width: number; height: number }): Promise<Rect> {
    return this.call("POST", "/window/rect", size);
  }

  execute<T>(script: string, ...args: unknown[]): Promise<T> {
    return this.call("POST", "/execute/sync", { script, args });
  }

  // The script's last argument is the callback that resolves the call.
  executeAsync<T>(script: string, ...args: unknown[]): Promise<T> {
    return this.call("POST", "/execute/async", { script, args });
  }

  async click(selector: string): Promise<void> {
    const id = await this.find(selector);
    await this.call("POST", `/element/${id}/click`, {});
  }

  performActions(actions: unknown[]): Promise<void> {
    return this.call("POST", "/actions", { actions });
  }

  // The window paints without GPU compositing, and its driver takes the picture at the next paint:
  // keep the page repainting until the picture arrives, or a still screen would never give one.
  async screenshot(name: string): Promise<string> {
    await this.execute(
      `window.tekrinRepaint = setInterval(() => {
         document.body.style.opacity = document.body.style.opacity ? "" : "0.999";
       }, 50);`,
    );
    let base64: string;
    try {
      base64 = await this.call<string>("GET", "/screenshot");
    } finally {
      await this.execute(`clearInterval(window.tekrinRepaint); document.body.style.opacity = "";`);
    }
    mkdirSync(screenshotDir, { recursive: true });
    const file = join(screenshotDir, name);
    writeFileSync(file, Buffer.from(base64, "base64"));
    return file;
  }

  async waitFor<T>(script: string, accept: (value: T) => boolean, timeoutMs = 15_000): Promise<T> {
    const end = Date.now() + timeoutMs;
    let last: T | undefined;
    while (Date.now() < end) {
      last = await this.execute<T>(script);
      if (accept(last)) return last;
      await new Promise((r) => setTimeout(r, 100));
    }
    throw new Error(`timed out waiting on ${script}; last value ${JSON.stringify(last)}`);
  }

  close(): Promise<void> {
    return this.call("DELETE", "");
  }
}

// X's own view of the top-level window: its title and inner size.
export function xWindow(title: string): { width: number; height: number } | undefined {
  const tree = spawnSync("xwininfo", ["-root", "-tree"], { encoding: "utf8", env: process.env }).stdout;
  const sizes = [...tree.matchAll(/"([^"]*)": \([^)]*\)\s+(\d+)x(\d+)\+/g)]
    .filter((m) => m[1] === title)
    .map((m) => ({ width: Number(m[2]), height: Number(m[3]) }))
    .filter((s) => s.width > 100);
  return sizes[0];
}
