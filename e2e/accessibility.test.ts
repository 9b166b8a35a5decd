import type { Page } from "playwright-core";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { expectNoAxeViolations, startSignedIn, type BrowserSession, type Role } from "./support";
import { expectCleanConsole, openFlowSite, type FlowSite } from "./support/flowSite";

// axe on what the other flows do not open: the shortcuts list of each workspace and the error screen.

const ORGANIZATION = { userName: "demo-org", password: "demo-org-password" };
const ROOM = { userName: "er-central", password: "er-central-password" };
const PHYSICIANS_PATH = "/api/emergency-room/physicians";
const LANGUAGES = ["en", "ar"] as const;
type Language = (typeof LANGUAGES)[number];

const SHORTCUTS_TITLE: Record<Language, string> = { en: "Keyboard shortcuts", ar: "اختصارات لوحة المفاتيح" };

let site: FlowSite | undefined;
let siteUrl: string;
let serviceUrl: string;
let browser: BrowserSession;
let page: Page;
const secrets = new Set([ORGANIZATION.password, ROOM.password]);

async function signIn(role: Role, account: typeof ROOM, language: Language) {
  const session = await startSignedIn(page, { siteUrl, serviceUrl }, role, account);
  await page.evaluate((code) => localStorage.setItem("tekrin-language", code), language);
  secrets.add(session.accessToken);
  secrets.add(session.refreshToken);
}

/** Opens a screen of the signed-in workspace by its address, as a reload would. */
async function openScreen(path: string) {
  await page.goto(`${siteUrl}${path}`);
  await page.waitForURL((url) => url.pathname === path);
}

async function checkShortcutList(where: string, language: Language) {
  await page.locator("tbody tr").first().waitFor();
  await page.keyboard.press("?");
  const list = page.getByRole("dialog", { name: SHORTCUTS_TITLE[language] });
  await list.waitFor();
  expect(await list.locator("kbd").allTextContents()).toEqual(["/", "n", "?"]);
  await expectNoAxeViolations(page, `the shortcuts list of ${where} (${language})`);
  await page.keyboard.press("Escape");
  await list.waitFor({ state: "detached" });
}

beforeAll(async () => {
  site = await openFlowSite(PHYSICIANS_PATH, async () => {});
  ({ siteUrl, serviceUrl, browser, page } = site);
});

afterEach(() => expectCleanConsole([browser], secrets));

afterAll(async () => {
  await site?.close();
});

describe.each(LANGUAGES)("screens no other flow opens (%s)", (language) => {
  it("the shortcuts list of the organization's accounts", async () => {
    await signIn("organization", ORGANIZATION, language);
    await openScreen("/er-rooms");
    await checkShortcutList("the accounts list", language);
  });

  it("the shortcuts list of the emergency room's physicians", async () => {
    await signIn("emergency_room", ROOM, language);
    await openScreen("/er/physicians");
    await checkShortcutList("the physicians list", language);
  });

  it("the error screen a broken answer leads to", async () => {
    // A list whose record is missing breaks the screen that draws it: the fault the boundary is for.
    const broken = (url: URL) => url.pathname === PHYSICIANS_PATH;
    await page.route(broken, async (route) => {
      const response = await route.fetch();
      const answer = await response.json();
      await route.fulfill({ response, json: { ...answer, data: [null] } });
    });
    try {
      await openScreen("/er/physicians");
      const screen = page
        .getByRole("main")
        .filter({ has: page.getByRole("heading", { name: "Something went wrong" }) });
      await screen.waitFor();
      expect(await screen.getAttribute("lang")).toBe("en");
      expect(await page.getByRole("heading", { level: 1 }).count()).toBe(1);
      expect(await page.getByRole("alert").textContent()).toMatch(/Cannot read properties of null/);
      await expectNoAxeViolations(page, `the error screen (${language})`);
    } finally {
      await page.unroute(broken);
    }
  });
});
