import { readFileSync } from "node:fs";
import type { Page, Route } from "playwright-core";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import {
  callService,
  expectNoAxeViolations,
  parseCsv,
  saveScreenshot,
  startSignedIn,
  type BrowserSession,
} from "./support";
import { expectCleanConsole, openFlowSite, type FlowSite } from "./support/flowSite";

type Language = "en" | "ar";

const ROOM = { userName: "er-central", password: "er-central-password" };
const LIST_PATH = "/api/emergency-room/emergency-cases";
const FILTERED = "WAITING_OUTSIDE";
// More than two pages of ten on the screen; the export takes them in one call of 100.
const FILTERED_COUNT = 26;
// The screen's words, as a user reads them.
const TEXTS = {
  en: {
    header: ["ID", "Name", "National ID", "Status", "Symptoms", "Age", "Location", "Assigned Physician", "Created At"],
    statusFilter: "Filter by status",
    filtered: "Waiting Outside",
    action: "Export",
    starting: "Preparing the export…",
    cancel: "Cancel export",
    cancelled: "Export cancelled; nothing was saved.",
    saved: `Exported records: ${FILTERED_COUNT}`,
    failed: /^Export failed: .+\. Nothing was saved\.$/,
  },
  ar: {
    header: [
      "المعرّف",
      "الاسم",
      "رقم الهوية الوطنية",
      "الحالة",
      "الأعراض",
      "العمر",
      "الموقع",
      "الطبيب المسؤول",
      "تاريخ الإنشاء",
    ],
    statusFilter: "تصفية حسب الحالة",
    filtered: "ينتظر خارج المستشفى",
    action: "تصدير",
    starting: "جارٍ تحضير التصدير…",
    cancel: "إلغاء التصدير",
    cancelled: "أُلغي التصدير ولم يُحفظ شيء.",
    saved: `السجلات المصدَّرة: ${FILTERED_COUNT}`,
    failed: /^تعذّر التصدير: .+\. لم يُحفظ شيء\.$/,
  },
};
const BYTE_ORDER_MARK = "\uFEFF";

interface Translation {
  language: string;
  firstName: string;
  lastName: string;
}

interface EmergencyCase {
  id: number;
  status: string;
  symptoms: string | null;
  location: string | null;
  createdAt: string;
  specialist: { drName: string } | null;
  patient: { nationalId: string | null; dateOfBirth: string | null; translations: Translation[] } | null;
  familyMember: { age: number | null; translations: Translation[] } | null;
}

let site: FlowSite | undefined;
let serviceUrl: string;
let siteUrl: string;
let browser: BrowserSession;
let page: Page;
let roomToken: string;
const secrets = new Set([ROOM.password]);

function call<T>(method: string, path: string, body?: unknown) {
  return callService<T>(serviceUrl, method, `/api/emergency-room${path}`, { token: roomToken, body });
}

/** The service's records for the filter, in its order, 100 a page as anyone may ask for them. */
async function filteredCases(): Promise<EmergencyCase[]> {
  const cases: EmergencyCase[] = [];
  for (let pageNumber = 1; ; pageNumber += 1) {
    const answer = await call<EmergencyCase[]>(
      "GET",
      `/emergency-cases?page=${pageNumber}&limit=100&status=${FILTERED}`,
    );
    expect(answer.status).toBe(200);
    cases.push(...answer.body.data);
    if (pageNumber >= (answer.body.meta?.pagination?.total_pages ?? 1)) return cases;
  }
}

// The seeded room has 30 cases; enough of them are moved to one status for a filtered list of three pages.
async function seedFilteredCases() {
  const signIn = await call<{ accessToken: string }>("POST", "/auth/login", ROOM);
  roomToken = signIn.body.data.accessToken;
  secrets.add(roomToken);
  const all = await call<EmergencyCase[]>("GET", "/emergency-cases?page=1&limit=100");
  for (const emergencyCase of all.body.data.slice(0, FILTERED_COUNT)) {
    const moved = await call("PATCH", `/emergency-cases/${emergencyCase.id}`, { status: FILTERED });
    expect(moved.status, `case ${emergencyCase.id}`).toBe(200);
  }
}

const twoDigits = (value: number) => String(value).padStart(2, "0");

function dateTime(iso: string) {
  const date = new Date(iso);
  return `${twoDigits(date.getDate())}-${twoDigits(date.getMonth() + 1)}-${date.getFullYear()} ${twoDigits(date.getHours())}:${twoDigits(date.getMinutes())}`;
}

function age(emergencyCase: EmergencyCase, language: Language) {
  if (emergencyCase.familyMember) return String(emergencyCase.familyMember.age ?? "N/A");
  const birth = emergencyCase.patient?.dateOfBirth;
  if (!birth) return "N/A";
  const [year, month, day] = birth.split("-").map(Number);
  const now = new Date();
  const beforeBirthday = now.getMonth() + 1 < month || (now.getMonth() + 1 === month && now.getDate() < day);
  const years = now.getFullYear() - year - (beforeBirthday ? 1 : 0);
  return language === "ar" ? `${years} سنة` : `${years} years old`;
}

/** What the export must hold for a case: the table's texts, worked out here from the service's record. */
function expectedRow(emergencyCase: EmergencyCase, language: Language): string[] {
  const person = emergencyCase.familyMember ?? emergencyCase.patient;
  const name = person?.translations.find((entry) => entry.language === language);
  expect(emergencyCase.status).toBe(FILTERED);
  return [
    String(emergencyCase.id),
    name ? `${name.firstName} ${name.lastName}`.trim() : "N/A",
    emergencyCase.patient?.nationalId || "N/A",
    TEXTS[language].filtered,
    emergencyCase.symptoms || "N/A",
    age(emergencyCase, language),
    emergencyCase.location || "N/A",
    emergencyCase.specialist?.drName || "N/A",
    dateTime(emergencyCase.createdAt),
  ];
}

async function signIn() {
  const session = await startSignedIn(page, { siteUrl, serviceUrl }, "emergency_room", ROOM);
  secrets.add(session.accessToken);
  secrets.add(session.refreshToken);
}

async function openFilteredList(language: Language) {
  const texts = TEXTS[language];
  await page.evaluate((code) => localStorage.setItem("tekrin-language", code), language);
  await page.goto(`${siteUrl}/er/patients`);
  await page.waitForFunction((code) => document.documentElement.lang === code, language);
  await page.locator("tbody tr").first().waitFor();
  await page.getByRole("combobox", { name: texts.statusFilter }).click();
  await page.getByRole("option", { name: texts.filtered, exact: true }).click();
  const summary = language === "ar" ? `من ${FILTERED_COUNT} ` : `of ${FILTERED_COUNT} items`;
  await expect.poll(() => page.locator("main").textContent()).toContain(summary);
}

/** Holds the export's page requests (limit 100) until released, to see the progress and to cancel. */
async function holdExportPages() {
  const held: Route[] = [];
  const matcher = (url: URL) => url.pathname === LIST_PATH && url.searchParams.get("limit") === "100";
  await page.route(matcher, (route) => void held.push(route));
  return {
    held,
    release: async () => {
      for (const route of held.splice(0)) await route.continue();
      await page.unroute(matcher);
    },
  };
}

const progressLine = () => page.locator("[data-export-progress]");

beforeAll(async () => {
  site = await openFlowSite(LIST_PATH, async (url) => {
    serviceUrl = url;
    await seedFilteredCases();
  });
  ({ siteUrl, browser, page } = site);
  await signIn();
});

afterEach(() => expectCleanConsole([browser], secrets));

afterAll(async () => {
  await site?.close();
});

describe.each(["en", "ar"] as const)("exporting the case list in Chromium (%s)", (language) => {
  const texts = TEXTS[language];

  it("saves every case of the filter, over its three pages, as a CSV equal to the service's records", async () => {
    await openFilteredList(language);
    const exportRequests: string[] = [];
    page.on("request", (request) => {
      const url = new URL(request.url());
      if (url.pathname === LIST_PATH && url.searchParams.get("limit") === "100") exportRequests.push(url.search);
    });
    const hold = await holdExportPages();
    const downloading = page.waitForEvent("download");
    await page.getByRole("button", { name: texts.action, exact: true }).click();
    await expect.poll(() => hold.held.length).toBe(1);
    await expect.poll(() => progressLine().textContent()).toBe(texts.starting);
    await page.getByRole("button", { name: texts.cancel }).waitFor();
    await expectNoAxeViolations(page, `export progress (${language})`);
    await saveScreenshot(page, `export-progress-${language}`);
    await hold.release();
    const download = await downloading;

    expect(download.suggestedFilename()).toMatch(/^cases_er-central_waiting-outside_\d{4}-\d{2}-\d{2}\.csv$/);
    const text = readFileSync(await download.path(), "utf8");
    expect(text.startsWith(BYTE_ORDER_MARK)).toBe(true);
    const [header, ...rows] = parseCsv(text.slice(1));
    expect(header).toEqual(TEXTS[language].header);
    const records = await filteredCases();
    expect(records).toHaveLength(FILTERED_COUNT);
    expect(rows).toEqual(records.map((record) => expectedRow(record, language)));
    expect(exportRequests).toEqual([`?page=1&limit=100&status=${FILTERED}`]);
    await expect.poll(() => progressLine().textContent()).toBe(texts.saved);
  });

  it("saves nothing when cancelled while a page is on its way, and says so", async () => {
    await openFilteredList(language);
    let downloads = 0;
    page.on("download", () => (downloads += 1));
    const hold = await holdExportPages();
    await page.getByRole("button", { name: texts.action, exact: true }).click();
    await expect.poll(() => hold.held.length).toBe(1);
    await page.getByRole("button", { name: texts.cancel }).click();
    await hold.release();
    await expect.poll(() => progressLine().textContent()).toBe(texts.cancelled);
    await expect
      .poll(() =>
        page
          .getByRole("button", { name: texts.action, exact: true })
          .evaluate((button) => button === document.activeElement),
      )
      .toBe(true);
    expect(downloads).toBe(0);
  });

  it("says a failure in words and saves nothing", async () => {
    await openFilteredList(language);
    let downloads = 0;
    page.on("download", () => (downloads += 1));
    const matcher = (url: URL) => url.pathname === LIST_PATH && url.searchParams.get("limit") === "100";
    await page.route(matcher, (route) => route.abort("connectionreset"));
    await page.getByRole("button", { name: texts.action, exact: true }).click();
    const alert = page.locator("[data-export-control] [role=alert]");
    await expect.poll(() => alert.textContent()).toMatch(texts.failed);
    await page.unroute(matcher);
    expect(downloads).toBe(0);
  });
});
