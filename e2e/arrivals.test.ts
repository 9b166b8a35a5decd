import type { Page, Response } from "playwright-core";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import {
  callService,
  expectNoAxeViolations,
  saveScreenshot,
  startSignedIn,
  type BrowserSession,
  type Envelope,
} from "./support";
import { ARRIVALS_WATCH_QUERY, expectCleanConsole, openFlowSite, type FlowSite } from "./support/flowSite";

const ROOM = { userName: "er-central", password: "er-central-password" };
const LIST_PATH = "/api/emergency-room/emergency-cases";
const WATCH_MS = 20_000;
// A case arrives every 2 s at the five demo rooms in turn: er-central, the first, gets one every 10 s.
const ARRIVALS = ["--simulate-arrivals", "2"];

let site: FlowSite | undefined;
let serviceUrl: string;
let siteUrl: string;
let browser: BrowserSession;
let page: Page;
let roomToken: string;
let accountId: string;
const secrets = new Set([ROOM.password]);

interface DeskSigns {
  notifications: { title: string; body: string }[];
  audioContexts: number;
  notes: number;
}

// The browser's notifications and sound, recorded: notifications are allowed, and every note
// started on a context counts as sound.
async function recordDeskSigns(session: BrowserSession) {
  await session.context.addInitScript(() => {
    const signs: DeskSigns = { notifications: [], audioContexts: 0, notes: 0 };
    const opened: RecordedNotification[] = [];
    class RecordedNotification {
      static permission = "granted";
      static requestPermission = () => Promise.resolve("granted");
      onclick: (() => void) | null = null;
      constructor(title: string, options: NotificationOptions = {}) {
        signs.notifications.push({ title, body: options.body ?? "" });
        opened.push(this);
      }
      close() {}
    }
    class RecordedAudioContext {
      state = "running";
      currentTime = 0;
      destination = {};
      constructor() {
        signs.audioContexts += 1;
      }
      resume() {
        return Promise.resolve();
      }
      createGain() {
        return {
          gain: { setValueAtTime() {}, exponentialRampToValueAtTime() {} },
          connect: (node: unknown) => node,
        };
      }
      createOscillator() {
        return {
          frequency: {},
          connect: (node: unknown) => node,
          start: () => (signs.notes += 1),
          stop() {},
        };
      }
    }
    Object.assign(window, {
      deskSigns: signs,
      openedNotifications: opened,
      Notification: RecordedNotification,
      AudioContext: RecordedAudioContext,
    });
  });
}

function deskSigns(): Promise<DeskSigns> {
  return page.evaluate(() => structuredClone((window as unknown as { deskSigns: DeskSigns }).deskSigns));
}

function eventually<T>(read: () => T | Promise<T>) {
  return expect.poll(read, { timeout: 15_000 });
}

// The query library and the watch are told of a hidden page by the document, as the browser would.
async function setHidden(hidden: boolean) {
  await page.evaluate((isHidden) => {
    if (isHidden) {
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
      Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
    } else {
      delete (document as { visibilityState?: unknown }).visibilityState;
      delete (document as { hidden?: unknown }).hidden;
    }
    document.dispatchEvent(new Event("visibilitychange", { bubbles: true }));
  }, hidden);
  await page.waitForFunction((isHidden) => document.hidden === isHidden, hidden);
}

function seenIds(): Promise<number[] | null> {
  return page.evaluate((key) => JSON.parse(localStorage.getItem(key) ?? "null"), `tekrin-arrivals-seen:${accountId}`);
}

async function awaitingIds(): Promise<number[]> {
  const answer = await callService<{ id: number }[]>(serviceUrl, "GET", `${LIST_PATH}${ARRIVALS_WATCH_QUERY}`, {
    token: roomToken,
  });
  return answer.body.data.map((emergencyCase) => emergencyCase.id);
}

/** Waits, by asking the service, until a case awaiting response has come that the watch has not seen. */
async function nextArrival(): Promise<void> {
  const seen = (await seenIds()) ?? [];
  await expect
    .poll(async () => (await awaitingIds()).some((id) => !seen.includes(id)), { timeout: 30_000, interval: 250 })
    .toBe(true);
}

function isWatchAnswer(response: Response) {
  const url = new URL(response.url());
  return response.request().method() === "GET" && url.pathname === LIST_PATH && url.search === ARRIVALS_WATCH_QUERY;
}

/** The ids of every answer the watch received, in order: one watch at a time, so in the order asked. */
const watchAnswers: number[][] = [];

function keepWatchAnswers(on: Page) {
  on.on("response", (response) => {
    if (!isWatchAnswer(response)) return;
    const index = watchAnswers.length;
    watchAnswers.push([]);
    response.json().then(
      (body: Envelope<{ id: number }[]>) => {
        watchAnswers[index] = body.data.map((emergencyCase) => emergencyCase.id);
      },
      (failure: unknown) => {
        throw new Error(`the watch's answer ${index + 1} could not be read: ${String(failure)}`);
      },
    );
  });
}

/** How many new cases each watch found, by the watch's own rule, from the first answer (which only records). */
function newPerWatch(): number[] {
  const known = new Set(watchAnswers[0] ?? []);
  return watchAnswers.slice(1).map((ids) => {
    const found = ids.filter((id) => !known.has(id));
    for (const id of ids) known.add(id);
    return found.length;
  });
}

/** Moves the page's clock on one watch period and waits for the watch's answer. */
async function watchOnce(): Promise<void> {
  const answer = page.waitForResponse(isWatchAnswer);
  await page.clock.fastForward(WATCH_MS);
  await answer;
}

const patientsEntry = () => page.getByRole("navigation").getByRole("link", { name: /^(Patients|المرضى)/ });
// The number drawn on the entry (the icon is hidden from assistive technology too, but is no span).
const entryCount = () => patientsEntry().locator("span[aria-hidden=true]");

function alertText(count: number) {
  return count === 1 ? "New case awaiting response" : `${count} new cases awaiting response`;
}

beforeAll(async () => {
  site = await openFlowSite(
    LIST_PATH,
    async (url) => {
      serviceUrl = url;
      const signIn = await callService<{ accessToken: string }>(url, "POST", "/api/emergency-room/auth/login", {
        body: ROOM,
      });
      roomToken = signIn.body.data.accessToken;
      secrets.add(roomToken);
    },
    ARRIVALS,
  );
  ({ siteUrl, browser, page } = site);
  await recordDeskSigns(browser);
  keepWatchAnswers(page);
  // The watch's 20 s run on the page's clock, which the flows move on instead of waiting.
  await page.clock.install();
  const session = await startSignedIn(page, { siteUrl, serviceUrl }, "emergency_room", ROOM);
  await page.evaluate(() => localStorage.setItem("tekrin-language", "en"));
  secrets.add(session.accessToken);
  secrets.add(session.refreshToken);
  accountId = String((session.emergencyRoom as { id: number }).id);
  await page.goto(`${siteUrl}/er/reports`);
  // The first watch for the account only records the cases already there.
  await page.waitForFunction((key) => localStorage.getItem(key) !== null, `tekrin-arrivals-seen:${accountId}`);
});

afterEach(() => expectCleanConsole([browser], secrets));

afterAll(async () => {
  await site?.close();
});

describe("new cases reach a desk whose window is hidden", () => {
  it("raises exactly one notification and one chime per watch that finds new cases, and counts them on Patients", async () => {
    expect(watchAnswers.length).toBeGreaterThan(0);
    await setHidden(true);

    // The arrivals come in real time, and the page's clock runs on between the moves made here:
    // what was announced is checked against every answer the watch got, whichever watch it was.
    // Both sides are read again at every poll, as an answer may still be on its way to the test.
    const announced = async () => {
      const shown = JSON.stringify((await deskSigns()).notifications);
      const found = newPerWatch().filter((count) => count > 0);
      const expected = JSON.stringify(
        found.map((count) => ({ title: alertText(count), body: "Open the patient cases to respond" })),
      );
      return shown === expected ? "as expected" : `shown ${shown}, expected ${expected}`;
    };
    for (let arrival = 0; arrival < 2; arrival += 1) {
      await nextArrival();
      await watchOnce();
      await eventually(async () => (await deskSigns()).notifications.length > arrival).toBe(true);
      await eventually(announced).toBe("as expected");
    }
    await watchOnce();
    await eventually(announced).toBe("as expected");
    const signs = await deskSigns();
    expect(signs.notifications.length).toBeGreaterThanOrEqual(2);
    expect(signs.notes).toBe(2 * signs.notifications.length);

    const counted = async () => {
      const unseen = newPerWatch().reduce((sum, found) => sum + found, 0);
      const [number, words] = [await entryCount().textContent(), await patientsEntry().textContent()];
      const expected = [String(unseen), `(${alertText(unseen)})`];
      return number === expected[0] && words?.includes(expected[1])
        ? "as expected"
        : `${number} ${words}, expected ${expected}`;
    };
    await eventually(counted).toBe("as expected");
    await expectNoAxeViolations(page, "the count on Patients, alerts on (English)");
  });

  it("opens the cases screen from the notification, clears the count and points out the new rows", async () => {
    await setHidden(false);
    await page.evaluate(() => {
      const opened = (window as unknown as { openedNotifications: { onclick: (() => void) | null }[] })
        .openedNotifications;
      opened.at(-1)?.onclick?.();
    });
    await page.waitForURL((url) => url.pathname === "/er/patients");
    await page.locator("tbody tr.new-arrival").first().waitFor();
    expect(await patientsEntry().getAttribute("aria-current")).toBe("page");
    expect(await entryCount().count()).toBe(0);
    const marked = await page.locator("tbody tr.new-arrival").count();
    expect(marked).toBeGreaterThan(0);
    expect(await page.locator("tbody tr.new-arrival td:first-child").allTextContents()).toEqual(
      Array.from({ length: marked }, () => expect.stringMatching(/^New./)),
    );
    expect(await page.getByRole("button", { name: "Mute alerts" }).getAttribute("aria-pressed")).toBe("false");
    expect(await page.locator("tbody [data-wait=veryLong]").first().textContent()).toContain("Very long wait");
    await expectNoAxeViolations(page, "the new rows and waiting times, alerts on (English)");
    await saveScreenshot(page, "arrivals-highlighted-rows-en");
  });

  it("muted: no notification and no chime, while the count still shows", async () => {
    await page.getByRole("navigation").getByRole("link", { name: "Reports" }).click();
    await page.waitForURL((url) => url.pathname === "/er/reports");
    const bell = page.getByRole("button", { name: "Mute alerts" });
    await bell.click();
    await eventually(() => bell.getAttribute("aria-pressed")).toBe("true");
    await eventually(() => page.getByRole("status").filter({ hasText: "Alerts muted" }).count()).toBe(1);
    const before = await deskSigns();
    const mutedFrom = newPerWatch().length;
    await setHidden(true);

    await nextArrival();
    await watchOnce();
    await eventually(() =>
      newPerWatch()
        .slice(mutedFrom)
        .some((found) => found > 0),
    ).toBe(true);
    await eventually(async () => Number(await entryCount().textContent())).toBeGreaterThan(0);
    const after = await deskSigns();
    expect(after.notifications).toEqual(before.notifications);
    expect(after.notes).toBe(before.notes);
    expect(after.audioContexts).toBe(before.audioContexts);
    expect(await patientsEntry().textContent()).toMatch(/\((New case|\d+ new cases) awaiting response\)$/);

    await setHidden(false);
    await expectNoAxeViolations(page, "the count on Patients, alerts muted (English)");
    await saveScreenshot(page, "arrivals-navigation-count-en");
  });

  it("shows the count and the new rows in Arabic too", async () => {
    await page.getByRole("button", { name: "عربي" }).click();
    await page.waitForFunction(() => document.documentElement.lang === "ar");
    await eventually(() => patientsEntry().textContent()).toMatch(
      /\((حالة جديدة|حالتان جديدتان|\d+ حالات? جديدة) بانتظار الرد\)/,
    );
    expect(await page.getByRole("button", { name: "كتم التنبيهات" }).getAttribute("aria-pressed")).toBe("true");
    await expectNoAxeViolations(page, "the count on Patients, alerts muted (Arabic)");
    await saveScreenshot(page, "arrivals-navigation-count-ar");

    await patientsEntry().click();
    await page.locator("tbody tr.new-arrival").first().waitFor();
    expect(await page.locator("tbody tr.new-arrival td:first-child").first().textContent()).toMatch(/^جديدة/);
    expect(await entryCount().count()).toBe(0);
    await expectNoAxeViolations(page, "the new rows and waiting times (Arabic)");
    await saveScreenshot(page, "arrivals-highlighted-rows-ar");
  });

  it("reads the long and very long waits as text in both languages", async () => {
    // A quarter of an hour on the page's clock makes the newest cases long waits, the older very long ones.
    await page.clock.fastForward(16 * 60_000);
    const notes = (level: string) => page.locator(`tbody [data-wait=${level}]`);
    await eventually(() => notes("long").count()).toBeGreaterThan(0);
    expect(await notes("long").first().textContent()).toMatch(/\d دانتظار طويل$/);
    expect(await notes("veryLong").first().textContent()).toMatch(/انتظار طويل جدًا$/);
    await expectNoAxeViolations(page, "long and very long waits (Arabic)");

    await page.getByRole("button", { name: "English" }).click();
    await page.waitForFunction(() => document.documentElement.lang === "en");
    await eventually(() => notes("long").first().textContent()).toMatch(/Long wait$/);
    expect(await notes("veryLong").first().textContent()).toMatch(/Very long wait$/);
    await expectNoAxeViolations(page, "long and very long waits (English)");
  });
});
