import type { Locator, Page, Route } from "playwright-core";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { callService, expectNoAxeViolations, launchChromium, saveScreenshot, type BrowserSession } from "./support";
import { expectCleanConsole, openFlowSite, type FlowSite } from "./support/flowSite";

type Language = "en" | "ar";

const ORGANIZATION = { userName: "demo-org", password: "demo-org-password" };
const ROOM = { userName: "er-central", password: "er-central-password" };
const REPORT_PATH = /^\/api\/(organization|emergency-room)\/reports(\/|$)/;
const NEUTRAL_500 = "rgb(112, 112, 112)";
// Tall enough for a whole report, its chart included, in one screenshot.
const VIEWPORT = { width: 1280, height: 1000 };
const OVERVIEW_PATH = "/api/organization/reports";
const GENERAL_PATH = "/api/emergency-room/reports/general";
const PHYSICIANS_PATH = "/api/emergency-room/reports/physicians";
const PATIENTS_PATH = "/api/emergency-room/reports/patients";

let site: FlowSite | undefined;
let serviceUrl: string;
let siteUrl: string;
let organizationBrowser: BrowserSession;
let organizationPage: Page;
let roomBrowser: BrowserSession | undefined;
let roomPage: Page;
let organizationToken: string;
let roomToken: string;
const secrets = new Set([ORGANIZATION.password, ROOM.password]);

interface Hospital {
  id: number;
  translations: { language: string; name: string }[];
}

interface ErReport {
  erId: number;
  erName: string;
  totalCasesToday: number;
  totalPatientsWaitingInQueue: number;
  totalCasesThisWeek: number;
}

interface DailyRow {
  day: string;
}

interface Overview {
  overview: { totalCasesToday: number; totalPatientsWaitingInQueue: number; totalCasesThisWeek: number };
  combinedChartData: DailyRow[];
}

type Figures = Record<string, number | DailyRow[]> & { chartData: DailyRow[] };

// What each emergency-room tab is called, and which of its report's figures its three cards show.
const ROOM_TABS = {
  general: {
    path: GENERAL_PATH,
    tab: { en: "ER Reports", ar: "تقارير الطوارئ" },
    title: { en: "Emergency Room Reports", ar: "تقارير غرفة الطوارئ" },
    cards: ["totalCasesToday", "totalPatientsWaitingInQueueToday", "totalCasesThisWeek"],
    cardTitles: {
      en: ["Emergency cases today", "Patients waiting in queue", "Cases this week"],
      ar: ["حالات الطوارئ اليوم", "المرضى في قائمة الانتظار", "الحالات هذا الأسبوع"],
    },
  },
  physicians: {
    path: PHYSICIANS_PATH,
    tab: { en: "Physicians Reports", ar: "تقارير الأطباء" },
    title: { en: "Physician Reports", ar: "تقارير الأطباء" },
    cards: ["totalPhysiciansThisAddedThisyear", "totalPhysiciansAddedThisWeek", "totalPhysiciansAddedToday"],
    cardTitles: {
      en: ["Physicians this year", "Physicians this week", "Physicians today"],
      ar: ["الأطباء هذا العام", "الأطباء هذا الأسبوع", "الأطباء اليوم"],
    },
  },
  patients: {
    path: PATIENTS_PATH,
    tab: { en: "Patients Reports", ar: "تقارير المرضى" },
    title: { en: "Patient Reports", ar: "تقارير المرضى" },
    cards: ["totalPatientsForThisYear", "totalPatientsForThisWeek", "totalPatientsCancelledThisWeek"],
    cardTitles: {
      en: ["Patients this year", "Patients this week", "Cancelled this week"],
      ar: ["المرضى هذا العام", "المرضى هذا الأسبوع", "الحالات الملغاة هذا الأسبوع"],
    },
  },
} as const;
type RoomTab = keyof typeof ROOM_TABS;

const ORGANIZATION_TITLES = {
  en: ["Emergency cases today", "Patients waiting in queue", "Patients this week"],
  ar: ["حالات الطوارئ اليوم", "المرضى في قائمة الانتظار", "المرضى هذا الأسبوع"],
};

// Loads and redraws take their time on a busy machine; every wait ends as soon as its condition holds.
function eventually<T>(read: () => T | Promise<T>) {
  return expect.poll(read, { timeout: 15_000 });
}

async function fromService<T>(path: string, token: string, language: Language): Promise<T> {
  const answer = await callService<T>(serviceUrl, "GET", path, { token, language });
  expect(answer.status, path).toBe(200);
  return answer.body.data;
}

const roomReport = (tab: RoomTab, language: Language) => fromService<Figures>(ROOM_TABS[tab].path, roomToken, language);

async function signInApi(path: string, account: { userName: string; password: string }) {
  const answer = await callService<{ accessToken: string }>(serviceUrl, "POST", path, { body: account });
  expect(answer.status).toBe(200);
  secrets.add(answer.body.data.accessToken);
  return answer.body.data.accessToken;
}

/**
 * Notes every report the page asks the service for, as "<path> <language>", so a flow can tell
 * a report shown from the cache from one loaded again.
 */
function logReportRequests(on: Page): string[] {
  const log: string[] = [];
  on.on("request", (request) => {
    const url = new URL(request.url());
    if (url.pathname.startsWith("/fence/")) log.push(url.pathname);
    else if (request.method() === "GET" && REPORT_PATH.test(url.pathname))
      log.push(`${url.pathname} ${request.headers()["applanguage"] ?? "-"}`);
  });
  return log;
}

let fences = 0;

/**
 * The reports the page has asked for so far. A request the page sends now is reported after
 * every earlier one, so once it is in the log no earlier report request can still be on its way.
 */
async function reportsAskedFor(on: Page, log: string[]): Promise<string[]> {
  fences += 1;
  const mark = `/fence/${fences}`;
  await on.evaluate((url) => void fetch(url).catch(() => undefined), `${siteUrl}${mark}`);
  await eventually(() => log.includes(mark)).toBe(true);
  return log.filter((entry) => !entry.startsWith("/fence/"));
}

async function chooseLanguage(on: Page, language: Language) {
  if ((await on.evaluate(() => document.documentElement.lang)) === language) return;
  await on.getByRole("button", { name: language === "ar" ? "عربي" : "English" }).click();
  await on.waitForFunction((code) => document.documentElement.lang === code, language);
}

async function openFromNavigation(on: Page, name: string, pathname: string) {
  await on.locator("aside nav").getByRole("link", { name, exact: true }).click();
  await on.waitForURL((url) => url.pathname === pathname);
}

function statCards(scope: Locator) {
  return scope.locator("[data-slot=stat-card]");
}

/** Each tile's figure and title, in the order of the page. */
function tiles(scope: Locator) {
  return statCards(scope).evaluateAll((cards) =>
    cards.map((card) => [...card.querySelectorAll("span")].map((span) => span.textContent)),
  );
}

function tilesOf(figures: (number | string)[], titles: readonly string[]) {
  return figures.map((figure, index) => [String(figure), titles[index]]);
}

/** The day names under the bars of the chart in scope. */
function dayLabels(scope: Locator) {
  return scope.locator("[data-chart] .recharts-cartesian-axis-tick-value").allTextContents();
}

/** The colours the day names are drawn in: the palette's neutral-500 (#707070), not the chart library's grey. */
function dayLabelColours(scope: Locator) {
  return scope
    .locator("[data-chart] .recharts-cartesian-axis-tick-value")
    .evaluateAll((labels) => [...new Set(labels.map((label) => getComputedStyle(label).fill))]);
}

/** The page as the user sees it, with the pointer away from the chart so no tooltip covers it. */
async function screenshot(on: Page, name: string) {
  await on.mouse.move(1, 1);
  await saveScreenshot(on, name);
}

function barsDrawn(scope: Locator) {
  return scope.locator("[data-chart] .recharts-bar-rectangle path").count();
}

async function leftEdges(cards: Locator) {
  return cards.evaluateAll((elements) => elements.map((element) => element.getBoundingClientRect().left));
}

function toasts(on: Page) {
  return on.locator("[data-sonner-toast]");
}

async function choose(scope: Locator, on: Page, label: string, option: string) {
  await scope.getByRole("combobox", { name: label }).click();
  await on.getByRole("option", { name: option, exact: true }).click();
  await eventually(() => scope.getByRole("combobox", { name: label }).textContent()).toBe(option);
}

beforeAll(async () => {
  site = await openFlowSite(OVERVIEW_PATH, async (url) => {
    serviceUrl = url;
    organizationToken = await signInApi("/api/organization/auth/login", ORGANIZATION);
    roomToken = await signInApi("/api/emergency-room/auth/login", ROOM);
  });
  ({ siteUrl, browser: organizationBrowser, page: organizationPage } = site);
});

afterEach(() => expectCleanConsole([organizationBrowser, roomBrowser], secrets));

afterAll(async () => {
  await roomBrowser?.close();
  await site?.close();
});

async function keepSession(on: Page) {
  const session = await on.evaluate(() => JSON.parse(localStorage.getItem("auth-storage") ?? "{}").state);
  secrets.add(session.accessToken);
  secrets.add(session.refreshToken);
}

describe("the organization's home and reports in Chromium against the local service", () => {
  const page = () => organizationPage;
  let log: string[];
  let hospitals: Hospital[];
  const nameOf = (hospital: Hospital, language: Language) =>
    hospital.translations.find((entry) => entry.language === language)?.name;
  const roomsOf = (hospital: Hospital, language: Language) =>
    fromService<{ erReports: ErReport[] }>(
      `/api/organization/reports/hospitals/${hospital.id}`,
      organizationToken,
      language,
    ).then((answer) => answer.erReports);
  const hospitalSelect = () => page().getByRole("combobox", { name: /^(Select Hospital|اختر المستشفى)$/ });
  const roomSections = () => page().locator("main section[aria-label]");
  const roomNamesShown = () => roomSections().evaluateAll((sections) => sections.map((s) => s.ariaLabel));
  const hospitalRequests = (hospital: Hospital, language: Language) =>
    `/api/organization/reports/hospitals/${hospital.id} ${language}`;

  async function pickHospital(hospital: Hospital, language: Language) {
    await hospitalSelect().click();
    await page()
      .getByRole("option", { name: nameOf(hospital, language), exact: true })
      .click();
    await eventually(() => hospitalSelect().textContent()).toBe(nameOf(hospital, language));
  }

  /** The rooms of the hospital, their names and figures as the service gives them in that language. */
  async function expectRoomsShown(hospital: Hospital, language: Language) {
    const rooms = await roomsOf(hospital, language);
    expect(rooms.length).toBeGreaterThan(0);
    await eventually(roomNamesShown).toEqual(rooms.map((room) => room.erName));
    for (const room of rooms) {
      const section = page().locator(`main section[aria-label="${room.erName}"]`);
      expect(await tiles(section)).toEqual(
        tilesOf(
          [room.totalCasesToday, room.totalPatientsWaitingInQueue, room.totalCasesThisWeek],
          ORGANIZATION_TITLES[language],
        ),
      );
    }
  }

  beforeAll(async () => {
    hospitals = await fromService<Hospital[]>("/api/organization/hospitals/names", organizationToken, "en");
    expect(hospitals.length).toBeGreaterThanOrEqual(2);
    log = logReportRequests(page());
    await page().setViewportSize(VIEWPORT);
    // The five minutes of freshness run on the page's clock, which the flow moves on instead of waiting.
    await page().clock.install();
    await page().goto(`${siteUrl}/login`);
    await page().evaluate(() => localStorage.setItem("tekrin-language", "en"));
    await page().reload();
    await page().getByPlaceholder("Enter your username").fill(ORGANIZATION.userName);
    await page().getByPlaceholder("Enter your password").fill(ORGANIZATION.password);
    await page().locator("form button[type=submit]").click();
    await page().waitForURL((url) => url.pathname === "/home");
    await keepSession(page());
  });

  it("chooses the first hospital on entry and shows a hospital seen in the last 5 minutes without asking again", async () => {
    const [first, second] = hospitals;
    await eventually(() => hospitalSelect().textContent()).toBe(nameOf(first, "en"));
    await expectRoomsShown(first, "en");
    await screenshot(page(), "reports-dashboard-en");
    await expectNoAxeViolations(page(), "the dashboard in English");

    await pickHospital(second, "en");
    await expectRoomsShown(second, "en");
    await pickHospital(first, "en");
    await expectRoomsShown(first, "en");
    expect(await reportsAskedFor(page(), log)).toEqual([hospitalRequests(first, "en"), hospitalRequests(second, "en")]);

    // Past five minutes a hospital's figures show at once and are loaded again behind them.
    await page().clock.fastForward("05:01");
    await pickHospital(second, "en");
    await expectRoomsShown(second, "en");
    await eventually(() => log.filter((entry) => entry === hospitalRequests(second, "en")).length).toBe(2);
  });

  it("relabels the hospitals, the rooms and the tiles when the language changes, rooms in the reading direction", async () => {
    const [, second] = hospitals;
    await chooseLanguage(page(), "ar");
    await eventually(() => hospitalSelect().textContent()).toBe(nameOf(second, "ar"));
    await expectRoomsShown(second, "ar");
    expect((await reportsAskedFor(page(), log)).at(-1)).toBe(hospitalRequests(second, "ar"));
    // In Arabic the first tile of a room stands at the right.
    const [today, , week] = await leftEdges(statCards(roomSections().first()));
    expect(today).toBeGreaterThan(week);
    await hospitalSelect().click();
    await eventually(() => page().getByRole("option").allTextContents()).toEqual(
      hospitals.map((hospital) => nameOf(hospital, "ar")),
    );
    await page().keyboard.press("Escape");
    await screenshot(page(), "reports-dashboard-ar");
    await expectNoAxeViolations(page(), "the dashboard in Arabic");
    await chooseLanguage(page(), "en");
  });

  it("show the organization's figures and its daily chart in both languages, cases today at the left", async () => {
    const start = (await reportsAskedFor(page(), log)).length;
    await openFromNavigation(page(), "Reports", "/reports");
    for (const language of ["en", "ar"] as const) {
      await chooseLanguage(page(), language);
      const report = await fromService<Overview>(OVERVIEW_PATH, organizationToken, language);
      const main = page().locator("main");
      await main
        .getByRole("heading", { name: language === "en" ? "Comprehensive Dashboard" : "لوحة المعلومات الشاملة" })
        .waitFor();
      await eventually(() => dayLabels(main)).toEqual(report.combinedChartData.map((row) => row.day));
      expect(await barsDrawn(main)).toBeGreaterThan(0);
      expect(await dayLabelColours(main)).toEqual([NEUTRAL_500]);
      const { totalCasesToday, totalPatientsWaitingInQueue, totalCasesThisWeek } = report.overview;
      expect(await tiles(main)).toEqual(
        tilesOf([totalCasesToday, totalPatientsWaitingInQueue, totalCasesThisWeek], ORGANIZATION_TITLES[language]),
      );
      const edges = await leftEdges(statCards(main));
      expect(edges).toEqual([...edges].sort((a, b) => a - b));
      await screenshot(page(), `reports-organization-${language}`);
      await expectNoAxeViolations(page(), `the organization reports (${language})`);
    }
    expect((await reportsAskedFor(page(), log)).slice(start)).toEqual([`${OVERVIEW_PATH} en`, `${OVERVIEW_PATH} ar`]);
    await chooseLanguage(page(), "en");
  });

  it("say No data available in place of a chart without days", async () => {
    // The service always answers with the last seven days, so the days are taken out on the way.
    const isOverview = (url: URL) => url.pathname === OVERVIEW_PATH;
    const withoutDays = async (route: Route) => {
      if (route.request().method() !== "GET") return route.fallback();
      const response = await route.fetch();
      const body = (await response.json()) as { data: Overview };
      body.data.combinedChartData = [];
      await route.fulfill({ response, json: body });
    };
    await page().route(isOverview, withoutDays);
    try {
      // A fresh page starts with an empty cache.
      await page().reload();
      for (const [language, words] of [
        ["en", "No data available"],
        ["ar", "لا توجد بيانات متاحة"],
      ] as const) {
        await chooseLanguage(page(), language);
        const main = page().locator("main");
        await main.getByText(words, { exact: true }).waitFor();
        expect(await main.locator("[data-chart]").count()).toBe(0);
        const report = await fromService<Overview>(OVERVIEW_PATH, organizationToken, language);
        const { totalCasesToday, totalPatientsWaitingInQueue, totalCasesThisWeek } = report.overview;
        expect((await tiles(main)).map(([figure]) => figure)).toEqual(
          [totalCasesToday, totalPatientsWaitingInQueue, totalCasesThisWeek].map(String),
        );
        await screenshot(page(), `reports-organization-no-data-${language}`);
        await expectNoAxeViolations(page(), `the organization reports with no days (${language})`);
      }
    } finally {
      await page().unroute(isOverview, withoutDays);
    }
    await chooseLanguage(page(), "en");
  });

  it("tell a hospital that failed to load under a select that stays usable", async () => {
    const [first] = hospitals;
    const failing = hospitals[hospitals.length - 1];
    const isFailing = (url: URL) => url.pathname === `/api/organization/reports/hospitals/${failing.id}`;
    const refuse = (route: Route) =>
      route.request().method() === "GET" ? route.abort("connectionrefused") : route.fallback();
    await page().route(isFailing, refuse);
    try {
      await openFromNavigation(page(), "Home", "/home");
      await expectRoomsShown(first, "en");
      await pickHospital(failing, "en");
      const failure = page().locator("main [role=alert]");
      // The retries wait on the page's clock, moved on until the failure is told.
      await eventually(async () => {
        const told = await failure.allTextContents();
        if (told.length === 0) await page().clock.fastForward(500);
        return told;
      }).toEqual(["Error loading dashboard data"]);
      expect(await roomSections().count()).toBe(0);
      await screenshot(page(), "reports-dashboard-failed-en");
      await expectNoAxeViolations(page(), "the dashboard with a hospital that could not load in English");
      await pickHospital(first, "en");
      await expectRoomsShown(first, "en");
      expect(await failure.count()).toBe(0);
    } finally {
      await page().unroute(isFailing, refuse);
    }
  });
});

describe("the emergency room's report tabs in Chromium against the local service", () => {
  const page = () => roomPage;
  let log: string[];
  const asked = (tab: RoomTab, language: Language) => `${ROOM_TABS[tab].path} ${language}`;
  const timesAsked = (tab: RoomTab, language: Language) => log.filter((entry) => entry === asked(tab, language)).length;
  const panel = () => page().getByRole("tabpanel");

  /**
   * Moves the page's clock over the waits between attempts until the panel tells its failure
   * with a button that can be pressed again; read without waiting, so the clock keeps moving.
   */
  async function throughRetries(expected: { alert: string; button: string }) {
    const shown = () =>
      panel().evaluate((element) => ({
        alert: element.querySelector("[role=alert]")?.textContent ?? null,
        // The failure's own button, beside its words; the panel's title has the print button.
        button:
          [...(element.querySelector("[role=alert]")?.parentElement?.querySelectorAll("button") ?? [])].find(
            (button) => !button.disabled,
          )?.textContent ?? null,
      }));
    await eventually(async () => {
      const now = await shown();
      if (now.alert !== expected.alert || now.button !== expected.button) await page().clock.fastForward(500);
      return now;
    }).toEqual(expected);
  }

  async function showTab(tab: RoomTab, language: Language) {
    await page().getByRole("tab", { name: ROOM_TABS[tab].tab[language], exact: true }).click();
    await panel().getByRole("heading", { name: ROOM_TABS[tab].title[language] }).waitFor();
  }

  /** The tab's cards and chart show the report as the service gives it now in that language. */
  async function expectReportShown(tab: RoomTab, language: Language) {
    const report = await roomReport(tab, language);
    await eventually(() => dayLabels(panel())).toEqual(report.chartData.map((row) => row.day));
    expect(await barsDrawn(panel())).toBeGreaterThan(0);
    expect(await dayLabelColours(panel())).toEqual([NEUTRAL_500]);
    await eventually(() => tiles(panel())).toEqual(
      tilesOf(
        ROOM_TABS[tab].cards.map((field) => report[field] as number),
        ROOM_TABS[tab].cardTitles[language],
      ),
    );
  }

  beforeAll(async () => {
    roomBrowser = await launchChromium(VIEWPORT);
    await roomBrowser.context.route(
      (url) => url.hostname !== "127.0.0.1",
      (route) => route.abort(),
    );
    roomPage = roomBrowser.page;
    log = logReportRequests(roomPage);
    // Failed loads are tried again after waits on the page's clock, which the flow moves on.
    await roomPage.clock.install();
    await page().goto(`${siteUrl}/er/login`);
    await page().evaluate(() => localStorage.setItem("tekrin-language", "en"));
    await page().reload();
    await page().getByPlaceholder("Enter your username").fill(ROOM.userName);
    await page().getByPlaceholder("Enter your password").fill(ROOM.password);
    await page().getByRole("button", { name: "Login" }).click();
    await page().waitForURL((url) => url.pathname === "/er/reports");
    await keepSession(page());
  });

  it("open on ER Reports and ask for each report only the first time its tab is shown", async () => {
    expect(await page().getByRole("tab", { selected: true }).textContent()).toBe("ER Reports");
    await expectReportShown("general", "en");
    expect(await reportsAskedFor(page(), log)).toEqual([asked("general", "en")]);
    await screenshot(page(), "reports-er-general-en");
    await expectNoAxeViolations(page(), "the general report tab in English");

    await showTab("physicians", "en");
    await expectReportShown("physicians", "en");
    await screenshot(page(), "reports-er-physicians-en");
    await expectNoAxeViolations(page(), "the physicians report tab in English");
    await showTab("patients", "en");
    await expectReportShown("patients", "en");
    await screenshot(page(), "reports-er-patients-en");
    await expectNoAxeViolations(page(), "the patients report tab in English");
    await showTab("general", "en");
    await expectReportShown("general", "en");
    await showTab("physicians", "en");
    expect(await reportsAskedFor(page(), log)).toEqual([
      asked("general", "en"),
      asked("physicians", "en"),
      asked("patients", "en"),
    ]);
  });

  it("relabel the days in Arabic, with the tabs from the right", async () => {
    const start = (await reportsAskedFor(page(), log)).length;
    await showTab("general", "en");
    await chooseLanguage(page(), "ar");
    for (const tab of ["general", "physicians", "patients"] as const) {
      await showTab(tab, "ar");
      await expectReportShown(tab, "ar");
      await screenshot(page(), `reports-er-${tab}-ar`);
      await expectNoAxeViolations(page(), `the ${tab} report tab in Arabic`);
    }
    expect((await reportsAskedFor(page(), log)).slice(start)).toEqual([
      asked("general", "ar"),
      asked("physicians", "ar"),
      asked("patients", "ar"),
    ]);
    const [first, , last] = await leftEdges(page().getByRole("tab"));
    expect(first).toBeGreaterThan(last);
    await chooseLanguage(page(), "en");
  });

  it("ask again for the general and patient reports after a case update, and not for the physician one", async () => {
    await openFromNavigation(page(), "Patients", "/er/patients");
    const waiting = await fromService<{ patient: { nationalId: string } }[]>(
      "/api/emergency-room/emergency-cases?page=1&limit=10&status=WAITING_INSIDE",
      roomToken,
      "en",
    );
    const nationalId = waiting[0].patient.nationalId;
    await choose(page().locator("body"), page(), "Filter by status", "Waiting Inside");
    const row = page()
      .locator("tbody tr")
      .filter({ has: page().locator("td", { hasText: nationalId }) });
    await row.getByRole("button", { name: /^Edit case of / }).click();
    const dialog = page().getByRole("dialog", { name: "Edit Patient Case" });
    await dialog.locator("form").waitFor();
    await choose(dialog, page(), "Case Status", "Admitted");
    await dialog.getByRole("button", { name: "Update Case" }).click();
    await toasts(page()).filter({ hasText: "Case updated successfully" }).waitFor();

    await openFromNavigation(page(), "Reports", "/er/reports");
    await eventually(() => timesAsked("general", "en")).toBe(2);
    await expectReportShown("general", "en");
    await showTab("physicians", "en");
    await expectReportShown("physicians", "en");
    await showTab("patients", "en");
    await eventually(() => timesAsked("patients", "en")).toBe(2);
    await expectReportShown("patients", "en");
    await reportsAskedFor(page(), log);
    expect(timesAsked("physicians", "en")).toBe(1);
  });

  it("ask again for the physician report after a physician is created", async () => {
    const before = await roomReport("physicians", "en");
    await openFromNavigation(page(), "Physicians", "/er/physicians");
    await page().getByRole("button", { name: "Create Physician", exact: true }).click();
    const creating = page().getByRole("dialog", { name: "Create New Physician" });
    await creating.getByPlaceholder("Enter doctor name").fill("Dr. Report Flow");
    await creating.getByPlaceholder("Enter specialty").fill("Radiology");
    await choose(creating, page(), "Hospital", "Al Malaz Specialist Hospital");
    await creating.getByRole("button", { name: "Create Physician" }).click();
    await toasts(page()).filter({ hasText: "Physician created successfully" }).waitFor();

    const general = timesAsked("general", "en");
    await openFromNavigation(page(), "Reports", "/er/reports");
    await showTab("physicians", "en");
    await eventually(() => timesAsked("physicians", "en")).toBe(2);
    await expectReportShown("physicians", "en");
    expect((await roomReport("physicians", "en")).totalPhysiciansAddedToday).toBe(
      (before.totalPhysiciansAddedToday as number) + 1,
    );
    await reportsAskedFor(page(), log);
    // Coming back shows the general report from the cache: a new physician does not touch it.
    expect(timesAsked("general", "en")).toBe(general);
  });

  it("say in words that a report could not be loaded once the service has stopped, in both languages", async () => {
    await site!.service.stop();
    // A fresh page has no report cached: its first tab must load one, and cannot.
    await page().reload();
    for (const [language, failure, retry] of [
      ["en", "This report could not be loaded.", "Try again"],
      ["ar", "تعذّر تحميل هذا التقرير.", "حاول مرة أخرى"],
    ] as const) {
      await chooseLanguage(page(), language);
      await throughRetries({ alert: failure, button: retry });
      expect(await statCards(panel()).count()).toBe(0);
      expect(
        await panel()
          .getByText(/^(Loading\.\.\.|جاري التحميل\.\.\.)$/)
          .count(),
      ).toBe(0);
      await screenshot(page(), `reports-er-failed-${language}`);
      await expectNoAxeViolations(page(), `the report that could not load (${language})`);
    }
    // Trying again with the service still away ends in the same words, not in a panel that loads for ever.
    const before = timesAsked("general", "ar");
    await panel().getByRole("button", { name: "حاول مرة أخرى" }).click();
    await eventually(() => timesAsked("general", "ar")).toBeGreaterThan(before);
    await throughRetries({ alert: "تعذّر تحميل هذا التقرير.", button: "حاول مرة أخرى" });
  });
});
