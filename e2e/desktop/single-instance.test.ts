import { spawn, spawnSync, type ChildProcess } from "node:child_process";
import { resolve } from "node:path";
import { createInterface } from "node:readline";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { ensureDisplay, stopDisplay } from "../support/display";
import { buildDir } from "../support/paths";
import { newProfile, type DesktopProfile } from "./webdriver";

// The shipped program: what a user starts from the desktop entry.
const program = resolve(buildDir, "tekrin-desktop");
const CLASS = "^com\\.tekrin-desktop\\.app$";

function xdotool(...args: string[]): { ok: boolean; out: string } {
  const run = spawnSync("xdotool", args, { encoding: "utf8", env: process.env, timeout: 10_000 });
  return { ok: run.status === 0, out: run.stdout.trim() };
}

const tekrinWindows = () =>
  xdotool("search", "--onlyvisible", "--classname", CLASS).out.split("\n").filter(Boolean).map(Number);
// With no window manager, the X input focus and the root's stack say which window is in front.
const focusedWindow = () => Number(xdotool("getwindowfocus").out);
function stacking(): number[] {
  const tree = spawnSync("xwininfo", ["-root", "-children"], { encoding: "utf8", env: process.env }).stdout;
  return [...tree.matchAll(/^\s+(0x[0-9a-f]+) /gm)].map((m) => Number.parseInt(m[1], 16)).reverse();
}
const above = (upper: number, lower: number) => stacking().indexOf(upper) > stacking().indexOf(lower);

async function until<T>(what: string, read: () => T, accept: (value: T) => boolean, ms = 30_000): Promise<T> {
  const end = Date.now() + ms;
  for (;;) {
    const value = read();
    if (accept(value)) return value;
    if (Date.now() > end) throw new Error(`${what}: still ${JSON.stringify(value)} after ${ms / 1000} s`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

const started: ChildProcess[] = [];
function start(profile: DesktopProfile, bus: string): ChildProcess {
  const child = spawn(program, [], {
    stdio: "ignore",
    env: {
      ...process.env,
      XDG_DATA_HOME: profile.dataHome,
      XDG_CACHE_HOME: profile.cacheHome,
      DBUS_SESSION_BUS_ADDRESS: bus,
    },
  });
  started.push(child);
  return child;
}

const exitCode = (child: ChildProcess) =>
  new Promise<number | null>((done) => {
    if (child.exitCode !== null) done(child.exitCode);
    else child.once("exit", (code) => done(code));
  });

// A session bus of the test's own, as a desktop session has.
async function sessionBus(): Promise<{ address: string; process: ChildProcess }> {
  const bus = spawn("dbus-daemon", ["--session", "--nofork", "--print-address=1"], {
    stdio: ["ignore", "pipe", "ignore"],
  });
  started.push(bus);
  const address = await new Promise<string>((found, fail) => {
    createInterface({ input: bus.stdout! }).once("line", found);
    bus.once("exit", () => fail(new Error("dbus-daemon did not start")));
  });
  return { address, process: bus };
}

describe("one window per user", () => {
  beforeAll(ensureDisplay);
  afterAll(stopDisplay);
  afterEach(async () => {
    for (const child of started.splice(0)) {
      child.kill();
      if (child.exitCode === null) await exitCode(child);
    }
  });

  it("a second start on the same session brings the running window forward, opens nothing and ends", async () => {
    const bus = await sessionBus();
    const profile = newProfile();
    start(profile, bus.address);
    const [first] = await until("the first window", tekrinWindows, (ids) => ids.length === 1);

    // Another program in front, holding the focus.
    const cover = spawn("xmessage", ["-geometry", "1600x1000+0+0", "-title", "tekrin-cover", "another program"], {
      stdio: "ignore",
      env: process.env,
    });
    started.push(cover);
    const coverId = await until(
      "the covering window",
      () => Number(xdotool("search", "--onlyvisible", "--name", "^tekrin-cover$").out.split("\n")[0] || 0),
      (id) => id > 0,
    );
    xdotool("windowfocus", "--sync", String(coverId));
    expect(focusedWindow()).toBe(coverId);
    expect(above(coverId, first)).toBe(true);

    const second = start(profile, bus.address);
    expect(await exitCode(second)).toBe(0);
    await until("the window holding the focus", focusedWindow, (id) => id === first);
    expect(above(first, coverId)).toBe(true);
    expect(tekrinWindows()).toEqual([first]);
  });

  it("without a session bus each start opens its own window, as before", async () => {
    // An address nothing answers at: the program cannot register, like a machine with no session bus.
    const noBus = "unix:path=/nonexistent/tekrin-no-bus";
    const first = start(newProfile(), noBus);
    await until("the first window", tekrinWindows, (ids) => ids.length === 1);
    start(newProfile(), noBus);
    await until("two windows", tekrinWindows, (ids) => ids.length === 2);
    expect(first.exitCode).toBeNull();
  });
});
