import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { Page } from "playwright-core";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import {
  callService,
  expectNoAxeViolations,
  launchChromium,
  screenshotDir,
  startSignedIn,
  type BrowserSession,
} from "./support";
import { expectCleanConsole, openFlowSite, type FlowSite } from "./support/flowSite";

type Language = "en" | "ar";
type Account = { userName: string; password: string; area: "organization" | "emergency-room" };

const ORGANIZATION: Account = {
  userName: "demo-org",
  password: "demo-org-password",
  area: "organization",
};
const ROOM: Account = {
  userName: "er-central",
  password: "er-central-password",
  area: "emergency-room",
};
// The screens' words, as a user reads them.
const TEXTS = {
  en: {
    print: "Print",
    printed: "Printed",
    roomReport: "Emergency Room Reports",
    roomCards: ["Emergency cases today", "Cases this week"],
    organizationReport: "Comprehensive Dashboard",
    dashboard: "Dashboard",
    dashboardCard: "Emergency cases today",
    sidebar: {
      both: ["Logout", "عربي"],
      organization: ["Home", "Emergency Rooms"],
      room: ["Physicians", "Physicians Reports", "Patients Reports"],
    },
  },
  ar: {
    print: "طباعة",
    printed: "طُبع",
    roomReport: "تقارير غرفة الطوارئ",
    roomCards: ["حالات الطوارئ اليوم", "الحالات هذا الأسبوع"],
    organizationReport: "لوحة المعلومات الشاملة",
    dashboard: "لوحة التحكم",
    dashboardCard: "حالات الطوارئ اليوم",
    sidebar: {
      both: ["تسجيل خروج", "English"],
      organization: ["الرئيسية", "غرف الطوارئ"],
      room: ["الأطباء", "تقارير الأطباء", "تقارير المرضى"],
    },
  },
};
const PAPER_SIZES = ["A4", "Letter"] as const;

let site: FlowSite | undefined;
let serviceUrl: string;
let siteUrl: string;
let roomBrowser: BrowserSession;
let organizationBrowser: BrowserSession | undefined;
let folder: string;
const tokens: Record<string, string> = {};
const secrets = new Set([ORGANIZATION.password, ROOM.password]);

async function fromService<T>(account: Account, path: string, language: Language): Promise<T> {
  const answer = await callService<T>(serviceUrl, "GET", `/api/${account.area}${path}`, {
    token: tokens[account.userName],
    language,
  });
  expect(answer.status, path).toBe(200);
  return answer.body.data;
}

async function signIn(page: Page, account: Account) {
  const role = account.area === "organization" ? "organization" : "emergency_room";
  const session = await startSignedIn(page, { siteUrl, serviceUrl }, role, account);
  tokens[account.userName] = session.accessToken;
  secrets.add(session.accessToken);
  secrets.add(session.refreshToken);
}

async function openIn(page: Page, path: string, language: Language) {
  await page.evaluate((code) => localStorage.setItem("tekrin-language", code), language);
  await page.goto(`${siteUrl}${path}`);
  await page.waitForFunction((code) => document.documentElement.lang === code, language);
  await page.locator("[data-slot=stat-card]").first().waitFor();
}

async function chartDrawn(page: Page) {
  await expect.poll(() => page.locator("[data-chart] .recharts-bar-rectangle path").count()).toBeGreaterThan(0);
}

// Chromium's PDF keeps Arabic letters in their joined shapes (NFKC gives back the letters typed) and
// the reader marks right-to-left runs; words broken over lines in narrow cards are joined again.
function pdfText(pdf: string): string {
  return execFileSync("pdftotext", [pdf, "-"], { encoding: "utf8" })
    .normalize("NFKC")
    .replace(/[\u200e\u200f\u202a-\u202e\u2066-\u2069]/g, "")
    .replace(/\s+/g, " ");
}

// The reader puts spaces inside Arabic words where the glyphs are spaced apart, so phrases are
// compared without spaces; English words must stand alone ("Print" is not "Printed").
function holds(text: string, phrase: string, language: Language): boolean {
  // Vowel marks (Mn) may come out of the reader apart from their letter, and the joined lam-alef as
  // alef-lam, so both are left out too: the letters that remain must still come in their order.
  const bare = (words: string) => words.replace(/ |\p{Mn}|[\u0622\u0623\u0625\u0627\u0671]/gu, "");
  if (language === "ar") return bare(text).includes(bare(phrase));
  const escaped = phrase.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
  return new RegExp(`(?<![\\p{L}\\p{N}])${escaped}(?![\\p{L}\\p{N}])`, "u").test(text);
}

function expectHolds(text: string, phrases: readonly string[], language: Language) {
  expect(phrases.filter((phrase) => !holds(text, phrase, language))).toEqual([]);
}

function expectLacks(text: string, phrases: readonly string[], language: Language) {
  expect(phrases.filter((phrase) => holds(text, phrase, language))).toEqual([]);
}

function pdfPages(pdf: string): number {
  const info = execFileSync("pdfinfo", [pdf], { encoding: "utf8" });
  return Number(/^Pages:\s+(\d+)/m.exec(info)?.[1]);
}

/**
 * The page printed on each paper size: one sheet each, its first page kept as a picture, and
 * the text of the A4 one for the checks.
 */
async function printed(page: Page, name: string): Promise<string> {
  let text = "";
  for (const format of PAPER_SIZES) {
    const pdf = join(folder, `${name}-${format}.pdf`);
    writeFileSync(pdf, await page.pdf({ format, printBackground: true }));
    expect(pdfPages(pdf), `${name} on ${format}`).toBe(1);
    if (format === "A4") {
      text = pdfText(pdf);
      execFileSync("pdftoppm", [
        "-png",
        "-r",
        "60",
        "-f",
        "1",
        "-l",
        "1",
        "-singlefile",
        pdf,
        join(screenshotDir, `print-${name}`),
      ]);
    }
  }
  return text;
}

/** What a sidebar, a tab strip or a button would put on paper, none of which belongs there. */
function screenOnlyWords(language: Language, area: Account["area"]) {
  const { print, sidebar } = TEXTS[language];
  return [print, ...sidebar.both, ...(area === "organization" ? sidebar.organization : sidebar.room)];
}

/**
 * "Printed" and the day and minute of printing. The reader gives an Arabic line's left-to-right
 * run of digits in reverse order, and a short word after it apart, so only the first word counts there.
 */
function expectPrintedStamp(text: string, language: Language) {
  expectHolds(text, [TEXTS[language].printed], language);
  expect(text).toMatch(/\d{2}-\d{2}-\d{4} \d{2}:\d{2}|\d{2}:\d{2} \d{4}-\d{2}-\d{2}/);
}

async function expectNoAxeViolationsOnPaper(page: Page, label: string) {
  await page.emulateMedia({ media: "print" });
  try {
    await expectNoAxeViolations(page, label);
  } finally {
    await page.emulateMedia({ media: null });
  }
}

async function expectPrintButtonPrints(page: Page, language: Language) {
  await page.evaluate(() => {
    (window as unknown as { printed: number }).printed = 0;
    window.print = () => void ((window as unknown as { printed: number }).printed += 1);
  });
  await page.getByRole("button", { name: TEXTS[language].print, exact: true }).click();
  await expect.poll(() => page.evaluate(() => (window as unknown as { printed: number }).printed)).toBe(1);
}

beforeAll(async () => {
  folder = mkdtempSync(join(tmpdir(), "tekrin-print-"));
  site = await openFlowSite("/api/emergency-room/reports/general", async (url) => {
    serviceUrl = url;
  });
  ({ siteUrl, browser: roomBrowser } = site);
  await roomBrowser.page.setViewportSize({ width: 1280, height: 1000 });
  await signIn(roomBrowser.page, ROOM);
  organizationBrowser = await launchChromium({ width: 1280, height: 1000 });
  await organizationBrowser.context.route(
    (url) => url.hostname !== "127.0.0.1",
    (route) => route.abort(),
  );
  await signIn(organizationBrowser.page, ORGANIZATION);
});

afterEach(() => expectCleanConsole([roomBrowser, organizationBrowser], secrets));

afterAll(async () => {
  await organizationBrowser?.close();
  await site?.close();
  if (folder) rmSync(folder, { recursive: true, force: true });
});

describe.each(["en", "ar"] as const)("printing a report in Chromium (%s)", (language) => {
  const texts = TEXTS[language];

  it("prints the room's general report alone: heading, figures and chart, on one A4 or Letter sheet", async () => {
    const page = roomBrowser.page;
    await openIn(page, "/er/reports", language);
    await chartDrawn(page);
    await expectPrintButtonPrints(page, language);
    const report = await fromService<Record<string, number> & { chartData: { day: string }[] }>(
      ROOM,
      "/reports/general",
      language,
    );
    const profile = await fromService<{ hospital: { translations: { language: string; name: string }[] } }>(
      ROOM,
      "/profile",
      language,
    );
    const hospital = profile.hospital.translations.find((entry) => entry.language === language)?.name ?? "";

    const text = await printed(page, `room-general-${language}`);
    expectPrintedStamp(text, language);
    const figures = [report.totalCasesToday, report.totalPatientsWaitingInQueueToday, report.totalCasesThisWeek];
    expectHolds(
      text,
      [
        texts.roomReport,
        hospital,
        ...texts.roomCards,
        ...figures.map(String),
        ...report.chartData.map((row) => row.day),
      ],
      language,
    );
    expectLacks(text, screenOnlyWords(language, "emergency-room"), language);

    await expectNoAxeViolationsOnPaper(page, `the room's report as printed (${language})`);
  });

  it("prints the organization's report and its dashboard with the organization's name", async () => {
    const page = organizationBrowser!.page;
    const organization = await fromService<{ translations: { language: string; name: string }[] }>(
      ORGANIZATION,
      "/profile",
      language,
    );
    const name = organization.translations.find((entry) => entry.language === language)?.name ?? "";
    expect(name).not.toBe("");

    await openIn(page, "/reports", language);
    await chartDrawn(page);
    await expectPrintButtonPrints(page, language);
    const overview = await fromService<{ overview: Record<string, number>; combinedChartData: { day: string }[] }>(
      ORGANIZATION,
      "/reports",
      language,
    );
    const text = await printed(page, `organization-reports-${language}`);
    expectPrintedStamp(text, language);
    expectHolds(
      text,
      [
        name,
        texts.organizationReport,
        ...Object.values(overview.overview).map(String),
        ...overview.combinedChartData.map((row) => row.day),
      ],
      language,
    );
    expectLacks(text, screenOnlyWords(language, "organization"), language);
    await expectNoAxeViolationsOnPaper(page, `the organization's report as printed (${language})`);

    await openIn(page, "/home", language);
    const dashboard = await printed(page, `organization-dashboard-${language}`);
    expectHolds(dashboard, [name, texts.dashboard, texts.dashboardCard], language);
    expectLacks(dashboard, screenOnlyWords(language, "organization"), language);
  });
});
