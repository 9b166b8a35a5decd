import type { Page, Route } from "playwright-core";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import {
  callService,
  expectNoAxeViolations,
  keepToastLog,
  saveScreenshot,
  startSignedIn,
  toastLog,
  type BrowserSession,
} from "./support";
import { expectCleanConsole, openFlowSite, type FlowSite } from "./support/flowSite";

const ROOM = { userName: "er-central", password: "er-central-password" };
// Five physicians come with the demo room; twenty more make three pages of ten, the newest first.
const BULK = Array.from({ length: 20 }, (_, index) => `Bulk Physician ${String(index + 1).padStart(2, "0")}`);
const NEWEST_FIRST = [...BULK].reverse();
const DEMO = ["Dr. Ahmed Al-Harbi", "Dr. Layla Al-Faisal", "Dr. Omar Al-Qahtani", "Dr. Mona Al-Rashid"];
const LIST_PATH = "/api/emergency-room/physicians";

let site: FlowSite | undefined;
let serviceUrl: string;
let siteUrl: string;
let browser: BrowserSession;
let page: Page;
let roomToken: string;
const secrets = new Set([ROOM.password]);
let listRequests: string[] = [];

// The service's own API, for set-up and for checking what the screen saved.
function call<T>(method: string, path: string, body?: unknown) {
  return callService<T>(serviceUrl, method, `/api/emergency-room${path}`, { token: roomToken, body });
}

/** The names the case dialog offers, straight from the service. */
async function offeredNames() {
  const answer = await call<{ drName: string }[]>("GET", "/physicians/names");
  return answer.body.data.map((entry) => entry.drName);
}

async function seedPhysicians() {
  const signIn = await call<{ accessToken: string }>("POST", "/auth/login", ROOM);
  roomToken = signIn.body.data.accessToken;
  secrets.add(roomToken);
  for (const [index, drName] of BULK.entries()) {
    const created = await call("POST", "/physicians", {
      drName,
      specialtyName: "Family Medicine",
      hospitalId: 1 + (index % 3),
    });
    expect(created.status, drName).toBe(201);
  }
}

async function open(path: string) {
  await page.goto(`${siteUrl}${path}`);
}

async function signInRoom() {
  const session = await startSignedIn(page, { siteUrl, serviceUrl }, "emergency_room", ROOM);
  await page.evaluate(() => localStorage.setItem("tekrin-language", "en"));
  secrets.add(session.accessToken);
  secrets.add(session.refreshToken);
}

// Loads and redraws take their time on a busy machine; every wait ends as soon as its condition holds.
function eventually<T>(read: () => Promise<T>) {
  return expect.poll(read, { timeout: 15_000 });
}

/** The physicians list afresh (page 1, an empty search, an empty cache), in the language given. */
async function openList(language: "en" | "ar") {
  await page.evaluate((code) => localStorage.setItem("tekrin-language", code), language);
  await open("/er/physicians");
  await page.waitForFunction((code) => document.documentElement.lang === code, language);
  await page.locator("tbody tr").first().waitFor();
  await eventually(() => page.locator("tbody").textContent()).not.toMatch(/Loading|جاري التحميل/);
}

async function chooseLanguage(language: "en" | "ar") {
  if ((await page.evaluate(() => document.documentElement.lang)) === language) return;
  await page.getByRole("button", { name: language === "ar" ? "عربي" : "English" }).click();
  await page.waitForFunction((code) => document.documentElement.lang === code, language);
}

function bodyRows() {
  return page
    .locator("tbody tr")
    .evaluateAll((rows) => rows.map((row) => [...row.querySelectorAll("td")].map((cell) => cell.textContent)));
}

function namesShown() {
  return page.locator("tbody tr").evaluateAll((rows) => rows.map((row) => row.children[0]?.textContent ?? ""));
}

async function summary() {
  const [text] = await page.locator("p", { hasText: /^(Showing|عرض) \d+/ }).allTextContents();
  return text ?? null;
}

function notCurrentMark() {
  return page.getByRole("status").filter({ hasText: "Not current: the list could not be refreshed" });
}

function toasts() {
  return page.locator("[data-sonner-toast]");
}

function searchBox() {
  return page.getByRole("search").getByRole("textbox");
}

async function search(text: string) {
  await searchBox().fill(text);
  await eventually(() => searchBox().inputValue()).toBe(text);
}

beforeAll(async () => {
  site = await openFlowSite(LIST_PATH, async (url) => {
    serviceUrl = url;
    await seedPhysicians();
  });
  ({ siteUrl, browser, page, listRequests } = site);
  await keepToastLog(browser);
  await signInRoom();
});

afterEach(() => expectCleanConsole([browser], secrets));

afterAll(async () => {
  await site?.close();
});

interface Wording {
  title: string;
  create: string;
  createTitle: string;
  namePlaceholder: string;
  specialtyPlaceholder: string;
  hospitalLabel: string;
  hospital: string;
  editedHospital: string;
  created: string;
  editTitle: string;
  update: string;
  updated: string;
  edit: string;
  delete: string;
  confirmTitle: string;
  confirm: string;
  deleted: string;
  noResults: string;
}

const WORDING: Record<"en" | "ar", Wording> = {
  en: {
    title: "Physicians Management",
    create: "Create Physician",
    createTitle: "Create New Physician",
    namePlaceholder: "Enter doctor name",
    specialtyPlaceholder: "Enter specialty",
    hospitalLabel: "Hospital",
    hospital: "Al Malaz Specialist Hospital",
    editedHospital: "Al Nakheel General Hospital",
    created: "Physician created successfully",
    editTitle: "Edit Physician",
    update: "Update Physician",
    updated: "Physician updated successfully",
    edit: "Edit physician",
    delete: "Delete physician",
    confirmTitle: "Delete this physician?",
    confirm: "Delete physician",
    deleted: "Physician deleted successfully",
    noResults: "No Results Found",
  },
  ar: {
    title: "إدارة الأطباء",
    create: "إضافة طبيب",
    createTitle: "إضافة طبيب جديد",
    namePlaceholder: "أدخل اسم الطبيب",
    specialtyPlaceholder: "أدخل التخصص",
    hospitalLabel: "المستشفى",
    hospital: "مستشفى الملز التخصصي",
    editedHospital: "مستشفى النخيل العام",
    created: "تم إضافة الطبيب بنجاح",
    editTitle: "تعديل بيانات الطبيب",
    update: "تحديث بيانات الطبيب",
    updated: "تم تحديث بيانات الطبيب بنجاح",
    edit: "تعديل الطبيب",
    delete: "حذف الطبيب",
    confirmTitle: "حذف هذا الطبيب؟",
    confirm: "حذف الطبيب",
    deleted: "تم حذف الطبيب بنجاح",
    noResults: "لا توجد نتائج",
  },
};

async function choose(label: string, option: string) {
  const dialog = page.getByRole("dialog");
  await dialog.getByRole("combobox", { name: label }).click();
  await page.getByRole("option", { name: option, exact: true }).click();
  await eventually(() => dialog.getByRole("combobox", { name: label }).textContent()).toBe(option);
}

describe("the physicians of er-central in Chromium against the local service", () => {
  it("list a page at a time in English and in Arabic", async () => {
    await openList("en");
    expect(await page.getByRole("heading", { name: "Physicians Management" }).isVisible()).toBe(true);
    expect(await namesShown()).toEqual(NEWEST_FIRST.slice(0, 10));
    expect((await bodyRows())[0]).toEqual([NEWEST_FIRST[0], "Family Medicine", "Al Olaya Medical Center", ""]);
    expect(await summary()).toBe("Showing 1 to 10 of 25 items");
    await saveScreenshot(page, "physicians-list-en");
    await expectNoAxeViolations(page, "the physicians list in English");

    await page.getByRole("button", { name: "Go to page 3" }).click();
    await eventually(summary).toBe("Showing 21 to 25 of 25 items");
    expect(await namesShown()).toEqual([...DEMO, "د. سلمان العتيبي"]);
    expect(await page.getByRole("button", { name: "Next page" }).isDisabled()).toBe(true);

    await chooseLanguage("ar");
    await eventually(summary).toBe("عرض 21 إلى 25 من 25 عنصر");
    expect((await bodyRows())[0]).toEqual(["Dr. Ahmed Al-Harbi", "Emergency Medicine", "مركز العليا الطبي", ""]);
    await saveScreenshot(page, "physicians-list-ar");
    await expectNoAxeViolations(page, "the physicians list in Arabic");
    const alignments = await page
      .locator("tbody td, thead th")
      .evaluateAll((cells) => [...new Set(cells.map((cell) => getComputedStyle(cell).textAlign))]);
    expect(alignments).toEqual(["right"]);
    const field = (await searchBox().boundingBox())!;
    const create = (await page.getByRole("button", { name: "إضافة طبيب" }).boundingBox())!;
    expect(create.x).toBeLessThan(field.x);
    await chooseLanguage("en");
  });

  it("return to page 1 when a search starts on page 3", async () => {
    await openList("en");
    await page.getByRole("button", { name: "Go to page 3" }).click();
    await eventually(summary).toBe("Showing 21 to 25 of 25 items");
    const start = listRequests.length;
    await search("BULK");
    await eventually(summary).toBe("Showing 1 to 10 of 20 items");
    expect(await page.getByRole("button", { name: "Go to page 1" }).getAttribute("aria-current")).toBe("page");
    expect(await namesShown()).toEqual(NEWEST_FIRST.slice(0, 10));
    const searches = listRequests.slice(start);
    for (const query of searches) expect(query).toMatch(/^\?page=1&limit=10&drName=b/);
    expect(searches.at(-1)).toBe("?page=1&limit=10&drName=bulk");

    await search("   ");
    await eventually(summary).toBe("Showing 1 to 10 of 25 items");
    expect(listRequests.at(-1)).toBe("?page=1&limit=10");
  });

  it.each(["en", "ar"] as const)("create, edit and delete a physician in %s", async (language) => {
    const words = WORDING[language];
    const name = `E2E Physician ${language.toUpperCase()}`;
    const renamed = `${name} Edited`;
    await openList(language);
    await page.getByRole("button", { name: words.create, exact: true }).click();
    const creating = page.getByRole("dialog", { name: words.createTitle });
    await creating.waitFor();
    expect(await creating.getAttribute("dir")).toBe(language === "ar" ? "rtl" : "ltr");

    // The rules speak English in both languages; a name of spaces is no name.
    await creating.getByPlaceholder(words.namePlaceholder).fill("  ");
    await creating.getByRole("button", { name: words.create }).click();
    for (const message of [
      "Doctor name must be at least 2 characters.",
      "Specialty name must be at least 3 characters.",
      "Please select a hospital",
    ]) {
      await creating.getByText(message).waitFor();
    }
    await saveScreenshot(page, `physicians-create-refused-${language}`);

    await creating.getByPlaceholder(words.namePlaceholder).fill(` ${name} `);
    await creating.getByPlaceholder(words.specialtyPlaceholder).fill("Cardiology");
    await choose(words.hospitalLabel, words.hospital);
    await saveScreenshot(page, `physicians-create-dialog-${language}`);
    await expectNoAxeViolations(page, `the physician create dialog (${language})`);
    await creating.getByRole("button", { name: words.create }).click();
    await toasts().filter({ hasText: words.created }).waitFor();
    await creating.waitFor({ state: "detached" });
    expect(await offeredNames()).toContain(name);

    await search(name.toLowerCase());
    await eventually(bodyRows).toEqual([[name, "Cardiology", words.hospital, ""]]);

    await page.getByRole("button", { name: `${words.edit} ${name}` }).click();
    const editing = page.getByRole("dialog", { name: words.editTitle });
    await editing.waitFor();
    expect(await editing.getByPlaceholder(words.namePlaceholder).inputValue()).toBe(name);
    expect(await editing.getByRole("combobox", { name: words.hospitalLabel }).textContent()).toBe(words.hospital);
    await saveScreenshot(page, `physicians-edit-dialog-${language}`);
    await expectNoAxeViolations(page, `the physician edit dialog (${language})`);
    await editing.getByPlaceholder(words.namePlaceholder).fill(renamed);
    // Two letters are enough for a speciality when editing.
    await editing.getByPlaceholder(words.specialtyPlaceholder).fill("GP");
    await choose(words.hospitalLabel, words.editedHospital);
    await editing.getByRole("button", { name: words.update }).click();
    await toasts().filter({ hasText: words.updated }).waitFor();
    await editing.waitFor({ state: "detached" });
    await search(renamed);
    await eventually(bodyRows).toEqual([[renamed, "GP", words.editedHospital, ""]]);
    expect(await offeredNames()).toContain(renamed);

    // From the keyboard: the bin opens the confirmation with Cancel focused; Tab reaches the delete.
    await page.getByRole("button", { name: `${words.delete} ${renamed}` }).focus();
    await page.keyboard.press("Enter");
    const confirmation = page.getByRole("alertdialog", { name: words.confirmTitle });
    await confirmation.waitFor();
    expect(await confirmation.textContent()).toContain(renamed);
    await saveScreenshot(page, `physicians-delete-confirmation-${language}`);
    await expectNoAxeViolations(page, `the physician delete confirmation (${language})`);
    await page.keyboard.press("Tab");
    await eventually(() => page.evaluate(() => document.activeElement?.textContent)).toBe(words.confirm);
    await page.keyboard.press("Enter");
    await toasts().filter({ hasText: words.deleted }).waitFor();
    await eventually(bodyRows).toEqual([[words.noResults]]);
    await expectNoAxeViolations(page, `the emptied physicians list with its notice (${language})`);
    expect(await offeredNames()).not.toContain(renamed);
    await chooseLanguage("en");
  });

  it("keep the rows marked as not current when a refresh fails, until one succeeds", async () => {
    await openList("en");
    await search("Dr. ");
    await eventually(namesShown).toEqual([...DEMO]);
    const isList = (url: URL) => url.pathname === LIST_PATH;
    const refuse = (route: Route) =>
      route.request().method() === "GET" ? route.abort("connectionrefused") : route.fallback();
    await page.route(isList, refuse);
    try {
      await page.getByRole("button", { name: "Create Physician", exact: true }).click();
      const creating = page.getByRole("dialog", { name: "Create New Physician" });
      await creating.getByPlaceholder("Enter doctor name").fill("Dr. Outage");
      await creating.getByPlaceholder("Enter specialty").fill("Radiology");
      await choose("Hospital", "Al Olaya Medical Center");
      await creating.getByRole("button", { name: "Create Physician" }).click();
      await toasts().filter({ hasText: "Physician created successfully" }).waitFor();
      await notCurrentMark().waitFor();
      expect(await namesShown()).toEqual([...DEMO]);
      await saveScreenshot(page, "physicians-list-not-current-en");
      await expectNoAxeViolations(page, "the physicians list marked not current in English");
    } finally {
      await page.unroute(isList, refuse);
    }
    await search("Dr. Outage");
    await eventually(namesShown).toEqual(["Dr. Outage"]);
    expect(await notCurrentMark().count()).toBe(0);
    await page.getByRole("button", { name: "Delete physician Dr. Outage" }).click();
    await page.getByRole("alertdialog").getByRole("button", { name: "Delete physician" }).click();
    await toasts().filter({ hasText: "Physician deleted successfully" }).waitFor();
    await eventually(bodyRows).toEqual([["No Results Found"]]);
    // Back to the list that failed to refresh: it loads again, current and without the deleted row.
    const start = listRequests.length;
    await search("Dr. ");
    await eventually(() => notCurrentMark().count()).toBe(0);
    expect(listRequests.slice(start)).toContain("?page=1&limit=10&drName=dr.");
    expect(await namesShown()).toEqual([...DEMO]);
  });

  it("say in words why the list could not be loaded, in Arabic", async () => {
    const isList = (url: URL) => url.pathname === LIST_PATH;
    const refuse = (route: Route) => route.abort("connectionrefused");
    await page.route(isList, refuse);
    try {
      await page.evaluate(() => localStorage.setItem("tekrin-language", "ar"));
      await open("/er/physicians");
      const alert = page.getByRole("alert").filter({ hasText: /^فشل في تحميل الأطباء: / });
      await alert.waitFor();
      const failure = (await alert.textContent())!.replace("فشل في تحميل الأطباء: ", "");
      expect(failure).not.toBe("");
      // One notice per attempt from the call, then the failure's own words once the retry has failed
      // too: all the page has shown since it opened, as the first may have run out by the last.
      await eventually(async () => (await toastLog(page)).sort()).toEqual(
        [
          "Error: Failed to fetch physicians (UNEXPECTED_ERROR)",
          "Error: Failed to fetch physicians (UNEXPECTED_ERROR)",
          failure,
        ].sort(),
      );
      expect(await bodyRows()).toEqual([[`فشل في تحميل الأطباء: ${failure}`]]);
      expect(await page.getByText("لا توجد نتائج").count()).toBe(0);
      await saveScreenshot(page, "physicians-list-failed-ar");
      await expectNoAxeViolations(page, "the physicians list that could not load, with its notices, in Arabic");
    } finally {
      await page.unroute(isList, refuse);
    }
    await chooseLanguage("en");
  });
});
