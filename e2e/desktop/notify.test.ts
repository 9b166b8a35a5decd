import { spawn, spawnSync, type ChildProcess } from "node:child_process";
import { readFileSync, writeFileSync } from "node:fs";
import { createServer, type Server } from "node:http";
import type { AddressInfo } from "node:net";
import { resolve } from "node:path";
import { createInterface } from "node:readline";
import type { Readable } from "node:stream";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { ensureDisplay, stopDisplay } from "../support/display";
import { buildDir } from "../support/paths";
import { DEFAULT_SERVICE_PORT as SERVICE_PORT } from "../support/ports";
import { startService } from "../support/service";
import { Driver, newProfile, type DesktopProfile, type Session } from "./webdriver";

// The arrivals watch's period in the interface.
const WATCH_PERIOD_MS = 20_000;

beforeAll(ensureDisplay);
afterAll(stopDisplay);

const NOTIFY = `const done = arguments[arguments.length - 1];
window.__TEKRIN__.invoke("notify", arguments[0]).then((v) => done({ ok: v }), (e) => done({ error: e.message }));`;

const ROOT_CHILDREN = "return document.getElementById('root').childElementCount";
const PATHNAME = "return location.pathname";

interface Shown {
  title: string;
  body: string;
}

// What the automation build handed to the desktop, in order, after the first `since` entries.
function notified(profile: DesktopProfile, since = 0): Shown[] {
  return readFileSync(profile.notifyLog, "utf8")
    .split("\n")
    .filter(Boolean)
    .slice(since)
    .map((line) => JSON.parse(line) as Shown);
}

async function waitForNotified(session: Session, profile: DesktopProfile, count: number, since = 0): Promise<Shown[]> {
  await session.waitFor<string>("return ''", () => notified(profile, since).length >= count);
  return notified(profile, since);
}

function xdotool(...args: string[]): string {
  const run = spawnSync("xdotool", args, { encoding: "utf8", env: process.env, timeout: 10_000 });
  if (run.status !== 0) throw new Error(`xdotool ${args.join(" ")} failed: ${run.stderr}`);
  return run.stdout.trim();
}

// Top-level X windows from the bottom of the stack to the top (no window manager reparents them).
function stacking(): number[] {
  const tree = spawnSync("xwininfo", ["-root", "-children"], { encoding: "utf8", env: process.env }).stdout;
  return [...tree.matchAll(/^\s+(0x[0-9a-f]+) /gm)].map((m) => Number.parseInt(m[1], 16)).reverse();
}

function windowNamed(title: string): number | undefined {
  const run = spawnSync("xdotool", ["search", "--onlyvisible", "--name", `^${title}$`], {
    encoding: "utf8",
    env: process.env,
  });
  const ids = run.stdout.split("\n").filter(Boolean).map(Number);
  // Of several X windows with the title, the one in the root's stack is the frame the user sees.
  const top = stacking();
  return ids.find((id) => top.includes(id));
}

// Another program's window over the whole screen, holding the keyboard focus.
async function coverWindow(session: Session): Promise<{ cover: ChildProcess; coverId: number; tekrinId: number }> {
  const cover = spawn("xmessage", ["-geometry", "1600x1000+0+0", "-title", "tekrin-cover", "another program"], {
    stdio: "ignore",
    env: process.env,
  });
  let coverId: number | undefined;
  await session.waitFor<string>("return ''", () => (coverId = windowNamed("tekrin-cover")) !== undefined);
  const tekrinId = windowNamed("Tekrin");
  if (coverId === undefined || tekrinId === undefined) throw new Error("the X windows were not found");
  xdotool("windowfocus", "--sync", String(coverId));
  return { cover, coverId, tekrinId };
}

const above = (upper: number, lower: number) => stacking().indexOf(upper) > stacking().indexOf(lower);

// One window for the group (starting the program is most of a test's cost); each test gets the
// interface loaded afresh and reads only the notifications sent after it began.
describe("the notify command in the desktop window", () => {
  let profile: DesktopProfile;
  let driver: Driver;
  let session: Session;
  let before = 0;

  beforeAll(async () => {
    profile = newProfile();
    driver = await Driver.start(profile);
    session = await driver.openWindow();
  });

  beforeEach(async () => {
    await session.navigate("tekrin://app/");
    await session.waitFor<number>(ROOT_CHILDREN, (n) => n > 0);
    before = notified(profile).length;
  });

  afterAll(async () => {
    await session?.close().catch(() => undefined);
    await driver?.stop();
  });

  it("refuses arguments of the wrong shape, naming the argument, and shows nothing for them", async () => {
    const cases: [unknown, string][] = [
      [undefined, "title"],
      ["New case", "title"],
      [{ body: "b" }, "title"],
      [{ title: "t" }, "body"],
      [{ title: 1, body: "b" }, "title"],
      [{ title: "t", body: null }, "body"],
      [{ title: "x".repeat(121), body: "b" }, "title"],
      [{ title: "t", body: "ح".repeat(401) }, "body"],
    ];
    for (const [args, argument] of cases) {
      const answer = await session.executeAsync<{ ok?: unknown; error?: string }>(NOTIFY, args);
      expect(answer.error, JSON.stringify(args)).toMatch(
        new RegExp(`^invalid args \`${argument}\` for command \`notify\``),
      );
    }
    // Calls are answered in order: once the good one is recorded, none of the bad ones was.
    expect(await session.executeAsync(NOTIFY, { title: "t".repeat(120), body: "ح".repeat(400) })).toEqual({ ok: null });
    expect(await waitForNotified(session, profile, 1, before)).toEqual([
      { title: "t".repeat(120), body: "ح".repeat(400) },
    ]);
  });

  describe("from a page of another origin", () => {
    let site: Server;

    beforeEach(async () => {
      site = createServer((_, response) =>
        response.writeHead(200, { "Content-Type": "text/html" }).end("<p>other</p>"),
      );
      await new Promise<void>((ready) => site.listen(0, "127.0.0.1", ready));
    });

    afterEach(() => new Promise<void>((done) => site.close(() => done())));

    it("is refused, while the interface's own page is answered", async () => {
      const other = `http://127.0.0.1:${(site.address() as AddressInfo).port}/`;
      await session.navigate(other);
      expect(await session.url()).toBe(other);
      const refused = await session.executeAsync<{ error?: string }>(NOTIFY, { title: "other", body: "page" });
      expect(refused.error).toBe("only the application's page may call the host");

      await session.navigate("tekrin://app/");
      await session.waitFor<number>(ROOT_CHILDREN, (n) => n > 0);
      expect(await session.executeAsync(NOTIFY, { title: "app", body: "page" })).toEqual({ ok: null });
      expect(await waitForNotified(session, profile, 1, before)).toEqual([{ title: "app", body: "page" }]);
    });
  });

  describe("behind another program's window", () => {
    let cover: ChildProcess | undefined;

    afterEach(() => {
      cover?.kill();
      cover = undefined;
    });

    it("is delivered without focus, and its click brings the window to the front with the case list event", async () => {
      await session.execute(
        `window.__opened = [];
         window.addEventListener("tekrin:open", (e) => window.__opened.push(e.detail));`,
      );
      const covered = await coverWindow(session);
      cover = covered.cover;
      await session.waitFor<boolean>("return document.hasFocus()", (focused) => !focused);
      expect(above(covered.coverId, covered.tekrinId)).toBe(true);

      const text = { title: "New case awaiting response", body: "<b>1</b> & more\nsecond line" };
      expect(await session.executeAsync(NOTIFY, text)).toEqual({ ok: null });
      expect(await waitForNotified(session, profile, 1, before)).toEqual([text]);
      expect(await session.execute<unknown[]>("return window.__opened")).toEqual([]);

      writeFileSync(profile.notifyClick, "click\n");
      expect(await session.waitFor<unknown[]>("return window.__opened", (opened) => opened.length > 0)).toEqual([
        { path: "/er/patients" },
      ]);
      await session.waitFor<boolean>("return document.hasFocus()", (focused) => focused);
      expect(above(covered.tekrinId, covered.coverId)).toBe(true);
    });
  });
});

describe("a new case at the signed-in emergency room", () => {
  it("reaches the desktop's notifications while another window has the focus, and the click opens the case list", async () => {
    const profile = newProfile();
    const driver = await Driver.start(profile);
    let cover: ChildProcess | undefined;
    try {
      // er-central, the first of the five demo rooms, gets a new case every 5 s.
      const service = await startService(SERVICE_PORT, ["--simulate-arrivals", "1"]);
      try {
        const session = await driver.openWindow();
        await session.navigate("tekrin://app/er/login");
        await session.execute("localStorage.setItem('tekrin-language', 'en')");
        await session.navigate("tekrin://app/er/login");
        await session.waitFor<number>(
          "return document.querySelectorAll('input[name=userName]').length",
          (n) => n === 1,
        );
        // The watch asks every 20 s; the page's timer for that period is shortened, so the test
        // waits for the next arrival (one every 5 s) rather than for the period.
        await session.execute(`const pageSetTimeout = window.setTimeout;
          window.setTimeout = (run, ms, ...rest) => pageSetTimeout(run, ms === ${WATCH_PERIOD_MS} ? 1000 : ms, ...rest);`);
        await session.type("input[name=userName]", "er-central");
        await session.type("input[name=password]", "er-central-password");
        await session.click("form button[type=submit]");
        await session.waitFor<string>(PATHNAME, (path) => path === "/er/reports");
        await session.execute("window.sameDocument = true");

        const covered = await coverWindow(session);
        cover = covered.cover;
        await session.waitFor<boolean>("return document.hasFocus()", (focused) => !focused);
        // The first watch only notes the cases already there; a later one finds those that came since.
        await session.waitFor<string>("return ''", () => notified(profile).length > 0, 60_000);
        const [alert] = notified(profile);
        expect(alert.title).toMatch(/^(New case|\d+ new cases) awaiting response$/);
        expect(alert.body).toBe("Open the patient cases to respond");
        expect(await session.execute<string>(PATHNAME)).toBe("/er/reports");
        expect(above(covered.coverId, covered.tekrinId)).toBe(true);

        writeFileSync(profile.notifyClick, "click\n");
        await session.waitFor<string>(PATHNAME, (path) => path === "/er/patients");
        await session.waitFor<boolean>("return document.hasFocus()", (focused) => focused);
        expect(above(covered.tekrinId, covered.coverId)).toBe(true);
        expect(await session.execute<boolean>("return window.sameDocument === true")).toBe(true);
        await session.close();
      } finally {
        await service.stop();
      }
    } finally {
      cover?.kill();
      await driver.stop();
    }
  });
});

type Line = Record<string, unknown>;

// The JSON lines a program prints, each handed to the first wait that accepts it.
function jsonLines(stream: Readable) {
  const seen: Line[] = [];
  const waits: { accept: (line: Line) => boolean; found: (line: Line) => void }[] = [];
  createInterface({ input: stream }).on("line", (text) => {
    const line = JSON.parse(text) as Line;
    const wait = waits.find((w) => w.accept(line));
    if (wait) {
      waits.splice(waits.indexOf(wait), 1);
      wait.found(line);
    } else seen.push(line);
  });
  return (accept: (line: Line) => boolean, what: string): Promise<Line> => {
    const earlier = seen.findIndex(accept);
    if (earlier >= 0) return Promise.resolve(seen.splice(earlier, 1)[0]);
    return new Promise((found, fail) => {
      const timer = setTimeout(() => fail(new Error(`no line with ${what} within 15 s`)), 15_000);
      waits.push({
        accept,
        found: (line) => {
          clearTimeout(timer);
          found(line);
        },
      });
    });
  };
}

// A session bus of the test's own, holding the notification service that stands in for the desktop's.
async function desktopNotifications() {
  const bus = spawn("dbus-daemon", ["--session", "--nofork", "--print-address=1"], {
    stdio: ["ignore", "pipe", "ignore"],
  });
  const address = await new Promise<string>((found, fail) => {
    createInterface({ input: bus.stdout! }).once("line", found);
    bus.once("exit", () => fail(new Error("dbus-daemon did not start")));
  });
  const service = spawn(resolve(buildDir, "fake-notification-service"), [], {
    env: { ...process.env, DBUS_SESSION_BUS_ADDRESS: address },
    stdio: ["pipe", "pipe", "inherit"],
  });
  const next = jsonLines(service.stdout!);
  try {
    await next((line) => line.ready === true, "ready");
  } catch (failure) {
    service.kill();
    bus.kill();
    throw failure;
  }
  return {
    address,
    shown: () => next((line) => "summary" in line, "a notification"),
    click: async (id: unknown) => {
      service.stdin!.write(`click ${String(id)}\n`);
      await next((line) => line.clicked === id, `the click on ${String(id)}`);
    },
    stop: () => {
      service.kill();
      bus.kill();
    },
  };
}

describe("the program's own notifications, as the desktop's notification service gets them", () => {
  it("are plain title and body under the program's name, replace the one before, and the service's click brings the case list event", async () => {
    const desktop = await desktopNotifications();
    const profile = newProfile();
    try {
      // Without a record to write, the program sends its notifications as the shipped one does.
      const driver = await Driver.start(profile, {
        DBUS_SESSION_BUS_ADDRESS: desktop.address,
        TEKRIN_TEST_NOTIFY_LOG: undefined,
      });
      try {
        const session = await driver.openWindow();
        await session.waitFor<number>(ROOT_CHILDREN, (n) => n > 0);
        await session.execute(
          `window.__opened = [];
           window.addEventListener("tekrin:open", (e) => window.__opened.push(e.detail));`,
        );

        const first = { title: "New case awaiting response", body: "Open the patient cases to respond" };
        expect(await session.executeAsync(NOTIFY, first)).toEqual({ ok: null });
        const shown = await desktop.shown();
        expect(shown).toMatchObject({
          replaces: 0,
          app: "Tekrin",
          summary: first.title,
          body: first.body,
          desktopEntry: "com.tekrin-desktop.app",
        });
        expect(shown.actions).toContain("default");

        const second = { title: "2 new cases awaiting response", body: first.body };
        expect(await session.executeAsync(NOTIFY, second)).toEqual({ ok: null });
        expect(await desktop.shown()).toMatchObject({ id: shown.id, replaces: shown.id, summary: second.title });
        expect(await session.execute<unknown[]>("return window.__opened")).toEqual([]);

        await desktop.click(shown.id);
        expect(await session.waitFor<unknown[]>("return window.__opened", (opened) => opened.length > 0)).toEqual([
          { path: "/er/patients" },
        ]);
        await session.close();
      } finally {
        await driver.stop();
      }
    } finally {
      desktop.stop();
    }
  });
});
