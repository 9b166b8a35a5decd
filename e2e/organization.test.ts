import type { Locator, Page, Route } from "playwright-core";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import {
  callService,
  expectNoAxeViolations,
  keepToastLog,
  launchChromium,
  saveScreenshot,
  startSignedIn,
  toastLog,
  type BrowserSession,
} from "./support";
import { expectCleanConsole, openFlowSite, type FlowSite } from "./support/flowSite";

const ORGANIZATION = { userName: "demo-org", password: "demo-org-password" };
const BULK_PASSWORD = "bulk-room-password";
const NEW_ROOM = { userName: "e2e-new-room", password: "first-pass-0001" };
const NEW_PASSWORD = "Second-Pass-2026";
const TAKEN_PASSWORD = "taken-name-pass1";
// Five rooms come with the demo data; twenty more make three pages of ten.
const BULK_ROOMS = Array.from({ length: 20 }, (_, index) => `bulk-${String(index + 1).padStart(2, "0")}`);

let site: FlowSite | undefined;
let serviceUrl: string;
let siteUrl: string;
let browser: BrowserSession;
let page: Page;
let roomBrowser: BrowserSession | undefined;
let organizationToken: string;
const secrets = new Set([ORGANIZATION.password, BULK_PASSWORD, NEW_ROOM.password, NEW_PASSWORD, TAKEN_PASSWORD]);
let listRequests: string[] = [];

interface RoomRecord {
  id: number;
  userName: string;
  hospitalId: number;
  latitude: number;
  longitude: number;
}

// The service's own API, for set-up and for checking what the screens saved.
function call<T>(method: string, path: string, token?: string, body?: unknown) {
  return callService<T>(serviceUrl, method, path, { token, body });
}

async function roomNamed(userName: string): Promise<RoomRecord | undefined> {
  const answer = await call<RoomRecord[]>(
    "GET",
    `/api/organization/emergency-rooms?page=1&limit=10&userName=${userName}`,
    organizationToken,
  );
  return answer.body.data.find((room) => room.userName === userName);
}

async function seedRooms() {
  const signIn = await call<{ accessToken: string; organization: { id: number } }>(
    "POST",
    "/api/organization/auth/login",
    undefined,
    ORGANIZATION,
  );
  organizationToken = signIn.body.data.accessToken;
  secrets.add(organizationToken);
  const organizationId = signIn.body.data.organization.id;
  // The demo plan holds ten rooms; the largest plan holds enough for three pages.
  const renewed = await call("POST", `/api/organization/${organizationId}/renew-subscription`, organizationToken, {
    newPlanId: 3,
  });
  expect(renewed.status).toBe(200);
  const hospitals = await call<{ id: number }[]>("GET", "/api/organization/hospitals/names", organizationToken);
  for (const [index, userName] of BULK_ROOMS.entries()) {
    const created = await call("POST", "/api/organization/emergency-rooms", organizationToken, {
      standardTypeId: 1 + (index % 4),
      userName,
      password: BULK_PASSWORD,
      hospitalId: hospitals.body.data[index % hospitals.body.data.length].id,
      latitude: 24.7,
      longitude: 46.7,
      organizationId,
    });
    expect(created.status, userName).toBe(201);
  }
}

async function open(path: string) {
  await page.goto(`${siteUrl}${path}`);
}

async function chooseLanguage(language: "en" | "ar") {
  if ((await page.evaluate(() => document.documentElement.lang)) === language) return;
  await page.getByRole("button", { name: language === "ar" ? "عربي" : "English" }).click();
  await page.waitForFunction((code) => document.documentElement.lang === code, language);
}

async function signInOrganization() {
  const session = await startSignedIn(page, { siteUrl, serviceUrl }, "organization", ORGANIZATION);
  secrets.add(session.accessToken);
  secrets.add(session.refreshToken);
}

/**
 * The accounts list afresh (page 1, an empty search, an empty cache), loaded in the language given:
 * the hospital names come in the language of the first load and stay cached for minutes.
 */
async function openList(language: "en" | "ar") {
  await page.evaluate((code) => localStorage.setItem("tekrin-language", code), language);
  await open("/er-rooms");
  await page.waitForFunction((code) => document.documentElement.lang === code, language);
  await page.locator("tbody tr").first().waitFor();
  await eventually(() => page.locator("tbody").textContent()).not.toMatch(/Loading|جاري التحميل/);
}

function bodyRows() {
  return page
    .locator("tbody tr")
    .evaluateAll((rows) => rows.map((row) => [...row.querySelectorAll("td")].map((cell) => cell.textContent)));
}

function userNamesShown() {
  return page.locator("tbody tr").evaluateAll((rows) => rows.map((row) => row.children[1]?.textContent ?? ""));
}

async function summary() {
  const [text] = await page.locator("p", { hasText: /^(Showing|عرض) \d+/ }).allTextContents();
  return text ?? null;
}

// Loads and redraws take their time on a busy machine; every wait ends as soon as its condition holds.
function eventually<T>(read: () => Promise<T>) {
  return expect.poll(read, { timeout: 15_000 });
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

async function choose(dialog: Locator, label: string, option: string) {
  await dialog.getByRole("combobox", { name: label }).click();
  await page.getByRole("option", { name: option, exact: true }).click();
  await eventually(() => dialog.getByRole("combobox", { name: label }).textContent()).toBe(option);
}

async function mapShown(dialog: Locator) {
  await dialog.locator(".leaflet-container").waitFor();
  await dialog.locator(".leaflet-marker-icon").waitFor();
}

function dialogTitled(name: string) {
  return page.getByRole("dialog", { name });
}

// Records every summary the page draws whose first item lies past its last.
async function watchSummaries() {
  await page.evaluate(() => {
    const seen: string[] = [];
    (window as unknown as { impossibleSummaries: string[] }).impossibleSummaries = seen;
    new MutationObserver(() => {
      const found = document.body.textContent?.match(/(?:Showing|عرض) (\d+) (?:to|إلى) (\d+)/);
      if (found && Number(found[1]) > Number(found[2])) seen.push(found[0]);
    }).observe(document.body, { subtree: true, childList: true, characterData: true });
  });
}

function impossibleSummaries() {
  return page.evaluate(() => (window as unknown as { impossibleSummaries: string[] }).impossibleSummaries);
}

async function signInRoom(password: string) {
  roomBrowser ??= await launchChromium({ width: 1280, height: 800 });
  const roomPage = roomBrowser.page;
  await roomPage.goto(`${siteUrl}/er/login`);
  await roomPage.evaluate(() => localStorage.setItem("tekrin-language", "en"));
  await roomPage.reload();
  await roomPage.getByPlaceholder("Enter your username").fill(NEW_ROOM.userName);
  await roomPage.getByPlaceholder("Enter your password").fill(password);
  await roomPage.getByRole("button", { name: "Login" }).click();
  await roomPage.waitForURL((url) => url.pathname === "/er/reports");
  const session = await roomPage.evaluate(() => JSON.parse(localStorage.getItem("auth-storage") ?? "{}").state);
  secrets.add(session.accessToken);
  secrets.add(session.refreshToken);
  return session as { accessToken: string; refreshToken: string };
}

async function signOutRoom() {
  const roomPage = roomBrowser!.page;
  await roomPage.getByRole("button", { name: "Logout" }).click();
  await roomPage.waitForURL((url) => url.pathname === "/");
}

beforeAll(async () => {
  site = await openFlowSite("/api/organization/emergency-rooms", async (url) => {
    serviceUrl = url;
    await seedRooms();
  });
  ({ siteUrl, browser, page, listRequests } = site);
  await keepToastLog(browser);
  await signInOrganization();
});

afterEach(() => expectCleanConsole([browser, roomBrowser], secrets));

afterAll(async () => {
  await roomBrowser?.close();
  await site?.close();
});

describe("the emergency-room accounts in Chromium against the local service", () => {
  it("list a page at a time in English and in Arabic", async () => {
    await openList("en");
    expect(await page.getByRole("heading", { name: "Emergency Rooms" }).isVisible()).toBe(true);
    const rows = await bodyRows();
    expect(rows).toHaveLength(10);
    expect(rows[0]).toEqual(["General Emergency", "er-central", "Al Olaya Medical Center", ""]);
    expect(await summary()).toBe("Showing 1 to 10 of 25 items");
    expect(await page.getByRole("button", { name: "Previous page" }).isDisabled()).toBe(true);

    await page.getByRole("button", { name: "Go to page 2" }).click();
    await eventually(summary).toBe("Showing 11 to 20 of 25 items");
    await page.getByRole("button", { name: "Next page" }).click();
    await eventually(summary).toBe("Showing 21 to 25 of 25 items");
    expect(await userNamesShown()).toEqual(["bulk-16", "bulk-17", "bulk-18", "bulk-19", "bulk-20"]);
    expect(await page.getByRole("button", { name: "Next page" }).isDisabled()).toBe(true);
    await saveScreenshot(page, "organization-rooms-list-en");
    await expectNoAxeViolations(page, "the accounts list in English");

    await chooseLanguage("ar");
    await eventually(summary).toBe("عرض 21 إلى 25 من 25 عنصر");
    await saveScreenshot(page, "organization-rooms-list-ar");
    await expectNoAxeViolations(page, "the accounts list in Arabic");
    await page.getByRole("button", { name: "انتقل إلى الصفحة 1" }).click();
    await eventually(summary).toBe("عرض 1 إلى 10 من 25 عنصر");
    expect((await bodyRows())[0]).toEqual(["طوارئ عامة", "er-central", "مركز العليا الطبي", ""]);
    const alignments = await page
      .locator("tbody td, thead th")
      .evaluateAll((cells) => [...new Set(cells.map((cell) => getComputedStyle(cell).textAlign))]);
    expect(alignments).toEqual(["right"]);
    const field = (await searchBox().boundingBox())!;
    const magnifier = (await page.getByRole("search").getByRole("button").boundingBox())!;
    expect(magnifier.x + magnifier.width / 2).toBeLessThan(field.x + field.width / 2);
    const first = (await page.getByRole("button", { name: "انتقل إلى الصفحة 1" }).boundingBox())!;
    const second = (await page.getByRole("button", { name: "انتقل إلى الصفحة 2" }).boundingBox())!;
    expect(first.x).toBeGreaterThan(second.x);
    await chooseLanguage("en");
  });

  it("return to page 1 when a search starts on page 3", async () => {
    await openList("en");
    await page.getByRole("button", { name: "Go to page 3" }).click();
    await eventually(summary).toBe("Showing 21 to 25 of 25 items");
    const start = listRequests.length;
    await search("bulk");
    await eventually(summary).toBe("Showing 1 to 10 of 20 items");
    expect(await page.getByRole("button", { name: "Go to page 1" }).getAttribute("aria-current")).toBe("page");
    expect(await userNamesShown()).toEqual(BULK_ROOMS.slice(0, 10));
    const searches = listRequests.slice(start);
    expect(searches.length).toBeGreaterThan(0);
    for (const query of searches) expect(query).toMatch(/^\?page=1&limit=10&userName=b/);
    expect(searches.at(-1)).toBe("?page=1&limit=10&userName=bulk");
  });

  it("create an account that then signs in at /er/login", async () => {
    await openList("ar");
    await page.getByRole("button", { name: "إنشاء غرفة طوارئ" }).click();
    let dialog = dialogTitled("إنشاء غرفة طوارئ جديدة");
    await mapShown(dialog);
    await saveScreenshot(page, "organization-create-dialog-ar");
    await expectNoAxeViolations(page, "the create dialog in Arabic");
    // Closed without creating, the form keeps what was typed but the password.
    await dialog.getByPlaceholder("أدخل اسم المستخدم").fill("kept-name");
    await dialog.getByPlaceholder("أدخل كلمة المرور").fill(TAKEN_PASSWORD);
    await page.keyboard.press("Escape");
    await dialog.waitFor({ state: "detached" });
    await page.getByRole("button", { name: "إنشاء غرفة طوارئ" }).click();
    await mapShown(dialog);
    expect(await dialog.getByPlaceholder("أدخل اسم المستخدم").inputValue()).toBe("kept-name");
    expect(await dialog.getByPlaceholder("أدخل كلمة المرور").inputValue()).toBe("");
    await page.keyboard.press("Escape");
    await dialog.waitFor({ state: "detached" });

    await openList("en");
    await page.getByRole("button", { name: "Create Emergency Room" }).click();
    dialog = dialogTitled("Create New Emergency Room");
    await mapShown(dialog);
    await saveScreenshot(page, "organization-create-dialog-en");
    await expectNoAxeViolations(page, "the create dialog in English");
    await choose(dialog, "Type of Emergency Room", "Trauma Center");
    await choose(dialog, "Hospital", "Al Nakheel General Hospital");
    await dialog.getByPlaceholder("Enter username").fill(NEW_ROOM.userName);
    await dialog.getByPlaceholder("Enter password").fill(NEW_ROOM.password);
    await dialog.getByRole("button", { name: "Create Emergency Room" }).click();
    await toasts().filter({ hasText: "Emergency room created successfully" }).waitFor();
    await dialog.waitFor({ state: "detached" });

    await search(NEW_ROOM.userName);
    await eventually(bodyRows).toEqual([["Trauma Center", NEW_ROOM.userName, "Al Nakheel General Hospital", ""]]);
    const room = await roomNamed(NEW_ROOM.userName);
    expect(room).toMatchObject({ latitude: 24.7136, longitude: 46.6753 });

    await signInRoom(NEW_ROOM.password);
    await signOutRoom();
  });

  it("edit an account's details and move it by a click on the map, in Arabic", async () => {
    await openList("ar");
    await search(NEW_ROOM.userName);
    await eventually(userNamesShown).toEqual([NEW_ROOM.userName]);
    await page.getByRole("button", { name: `تعديل غرفة الطوارئ ${NEW_ROOM.userName}` }).click();
    const dialog = dialogTitled("تعديل غرفة الطوارئ");
    await mapShown(dialog);
    await saveScreenshot(page, "organization-edit-dialog-ar");
    await expectNoAxeViolations(page, "the edit dialog in Arabic");

    await choose(dialog, "المستشفى", "مركز العليا الطبي");
    const map = (await dialog.locator(".leaflet-container").boundingBox())!;
    // East and north of the pin, which stands in the middle.
    await page.mouse.click(map.x + map.width / 2 + 80, map.y + map.height / 2 - 40);
    await eventually(() => dialog.getByPlaceholder("خط الطول").inputValue()).not.toBe("46.6753");
    const latitude = Number(await dialog.getByPlaceholder("خط العرض").inputValue());
    const longitude = Number(await dialog.getByPlaceholder("خط الطول").inputValue());
    // At zoom 13 a pixel is 360 / 2^21 degrees of longitude.
    expect(longitude - 46.6753).toBeCloseTo((80 * 360) / 2 ** 21, 3);
    expect(latitude).toBeGreaterThan(24.7136);
    expect(Math.round(latitude * 1e6) / 1e6).toBe(latitude);
    await dialog.getByRole("button", { name: "تحديث غرفة الطوارئ" }).click();
    await toasts().filter({ hasText: "تم تحديث غرفة الطوارئ بنجاح" }).waitFor();
    await dialog.waitFor({ state: "detached" });

    await eventually(bodyRows).toEqual([["مركز الإصابات", NEW_ROOM.userName, "مركز العليا الطبي", ""]]);
    expect(await roomNamed(NEW_ROOM.userName)).toMatchObject({ hospitalId: 2, latitude, longitude });

    await page.getByRole("button", { name: `تعديل غرفة الطوارئ ${NEW_ROOM.userName}` }).click();
    await mapShown(dialog);
    expect(Number(await dialog.getByPlaceholder("خط العرض").inputValue())).toBe(latitude);
    await page.keyboard.press("Escape");
    await dialog.waitFor({ state: "detached" });
    await chooseLanguage("en");
  });

  it("change an account's password, which then signs in while the old one is refused", async () => {
    await openList("en");
    await search(NEW_ROOM.userName);
    await eventually(userNamesShown).toEqual([NEW_ROOM.userName]);
    await page.getByRole("button", { name: `Edit emergency room ${NEW_ROOM.userName}` }).click();
    const dialog = dialogTitled("Edit Emergency Room");
    await mapShown(dialog);
    await saveScreenshot(page, "organization-edit-dialog-en");
    await dialog.getByRole("tab", { name: "Password" }).click();
    await dialog.getByPlaceholder("Enter new password").fill(NEW_PASSWORD);
    await saveScreenshot(page, "organization-edit-password-en");
    await expectNoAxeViolations(page, "the password tab of the edit dialog in English");
    await dialog.getByRole("button", { name: "Update Password" }).click();
    await toasts().filter({ hasText: "Password updated successfully" }).waitFor();
    await dialog.waitFor({ state: "detached" });

    const refused = await call("POST", "/api/emergency-room/auth/login", undefined, {
      userName: NEW_ROOM.userName,
      password: NEW_ROOM.password,
    });
    expect(refused.status).toBe(401);
    await signInRoom(NEW_PASSWORD);
  });

  it("delete an account only through its confirmation, and end its session", async () => {
    const session = roomBrowser!.page;
    const stored = await session.evaluate(() => JSON.parse(localStorage.getItem("auth-storage") ?? "{}").state);
    expect((await call("GET", "/api/emergency-room/profile", stored.accessToken)).status).toBe(200);

    await openList("en");
    await search(NEW_ROOM.userName);
    await eventually(userNamesShown).toEqual([NEW_ROOM.userName]);
    const bin = page.getByRole("button", { name: `Delete emergency room ${NEW_ROOM.userName}` });
    await bin.click();
    const confirmation = page.getByRole("alertdialog", { name: "Delete this emergency room?" });
    expect(await confirmation.textContent()).toContain(
      `The emergency room account "${NEW_ROOM.userName}" will be deleted together with all its physicians and cases`,
    );
    await saveScreenshot(page, "organization-delete-confirmation-en");
    await expectNoAxeViolations(page, "the delete confirmation in English");
    await confirmation.getByRole("button", { name: "Cancel" }).click();
    await confirmation.waitFor({ state: "detached" });
    expect(await userNamesShown()).toEqual([NEW_ROOM.userName]);

    // From the keyboard: the harmless choice has the focus, and Escape hands it back to the bin.
    await bin.focus();
    await page.keyboard.press("Enter");
    await confirmation.waitFor();
    await eventually(() => page.evaluate(() => document.activeElement?.textContent)).toBe("Cancel");
    await page.keyboard.press("Escape");
    await confirmation.waitFor({ state: "detached" });
    await eventually(() => bin.evaluate((button) => button === document.activeElement)).toBe(true);
    await page.keyboard.press("Enter");
    await eventually(() => page.evaluate(() => document.activeElement?.textContent)).toBe("Cancel");
    await page.keyboard.press("Tab");
    await eventually(() => page.evaluate(() => document.activeElement?.textContent)).toBe("Delete emergency room");
    await page.keyboard.press("Enter");
    await toasts().filter({ hasText: "Emergency room deleted successfully" }).waitFor();
    await eventually(bodyRows).toEqual([["No Results Found"]]);
    await expectNoAxeViolations(page, "the emptied accounts list with its notice in English");
    expect(await roomNamed(NEW_ROOM.userName)).toBeUndefined();

    expect((await call("GET", "/api/emergency-room/profile", stored.accessToken)).status).toBe(401);
    const refresh = await call("POST", "/api/emergency-room/auth/refresh-token", undefined, {
      refreshToken: stored.refreshToken,
    });
    expect(refresh.status).toBe(401);
  });

  it("explain a taken user name in words and keep the form, in Arabic", async () => {
    await openList("ar");
    await page.getByRole("button", { name: "إنشاء غرفة طوارئ" }).click();
    const dialog = dialogTitled("إنشاء غرفة طوارئ جديدة");
    await mapShown(dialog);
    await choose(dialog, "نوع غرفة الطوارئ", "طوارئ عامة");
    await choose(dialog, "المستشفى", "مستشفى النخيل العام");
    await dialog.getByPlaceholder("أدخل اسم المستخدم").fill("er-central");
    await dialog.getByPlaceholder("أدخل كلمة المرور").fill(TAKEN_PASSWORD);
    const submit = dialog.getByRole("button", { name: "إنشاء غرفة طوارئ" });
    const shownBefore = (await toastLog(page)).length;
    await submit.click();

    // The call's own notice, and the form's in the service's words, in the language of the request
    // (all shown since the click, as the first may have run out by the last).
    await eventually(async () => (await toastLog(page)).slice(shownBefore).sort()).toEqual([
      "Error: Failed to create emergency room (UNEXPECTED_ERROR)",
      "حدث خطأ: اسم المستخدم مستخدم بالفعل",
    ]);
    await saveScreenshot(page, "organization-create-taken-name-ar");
    await expectNoAxeViolations(page, "the create dialog refused for a taken name, with its notices, in Arabic");
    expect(await dialog.isVisible()).toBe(true);
    expect(await dialog.getByPlaceholder("أدخل اسم المستخدم").inputValue()).toBe("er-central");
    expect(await dialog.getByPlaceholder("أدخل كلمة المرور").inputValue()).toBe(TAKEN_PASSWORD);
    expect(await dialog.getByRole("combobox", { name: "المستشفى" }).textContent()).toBe("مستشفى النخيل العام");
    await eventually(() => submit.isEnabled()).toBe(true);
    await page.keyboard.press("Escape");
    await dialog.waitFor({ state: "detached" });
    await chooseLanguage("en");
  });

  it("step back a page when the last row of the last page is deleted, in Arabic", async () => {
    for (const userName of BULK_ROOMS.slice(16)) {
      const room = await roomNamed(userName);
      expect((await call("DELETE", `/api/organization/emergency-rooms/${room!.id}`, organizationToken)).status).toBe(
        200,
      );
    }
    await openList("ar");
    await page.getByRole("button", { name: "انتقل إلى الصفحة 3" }).click();
    await eventually(summary).toBe("عرض 21 إلى 21 من 21 عنصر");
    expect(await userNamesShown()).toEqual(["bulk-16"]);

    await watchSummaries();
    const start = listRequests.length;
    await page.getByRole("button", { name: "حذف غرفة الطوارئ bulk-16" }).click();
    await page.getByRole("alertdialog", { name: "حذف غرفة الطوارئ هذه؟" }).waitFor();
    await saveScreenshot(page, "organization-delete-confirmation-ar");
    await expectNoAxeViolations(page, "the delete confirmation in Arabic");
    await page.getByRole("alertdialog").getByRole("button", { name: "حذف غرفة الطوارئ", exact: true }).click();
    await toasts().filter({ hasText: "تم حذف غرفة الطوارئ بنجاح" }).waitFor();
    await eventually(summary).toBe("عرض 11 إلى 20 من 20 عنصر");
    expect(await page.getByRole("button", { name: "انتقل إلى الصفحة 2" }).getAttribute("aria-current")).toBe("page");
    expect(await userNamesShown()).toEqual(BULK_ROOMS.slice(5, 15));
    expect(listRequests.slice(start)).toEqual(["?page=3&limit=10", "?page=2&limit=10"]);
    expect(await impossibleSummaries()).toEqual([]);
    await chooseLanguage("en");
  });

  it("keep the rows marked as not current when a refresh fails, until one succeeds, in Arabic", async () => {
    const hospitals = await call<{ id: number }[]>("GET", "/api/organization/hospitals/names", organizationToken);
    const outage = { userName: "e2e-outage", password: BULK_PASSWORD };
    const created = await call("POST", "/api/organization/emergency-rooms", organizationToken, {
      standardTypeId: 1,
      ...outage,
      hospitalId: hospitals.body.data[0].id,
      latitude: 24.7,
      longitude: 46.7,
    });
    expect(created.status).toBe(201);
    await openList("ar");
    await search(outage.userName);
    await eventually(userNamesShown).toEqual([outage.userName]);
    const notCurrent = page.getByRole("status").filter({ hasText: "القائمة غير محدّثة: تعذّر تحديثها" });
    expect(await notCurrent.count()).toBe(0);

    // The delete itself goes through; the reload after it is refused, so the row it removed stays shown.
    const isList = (url: URL) => url.pathname === "/api/organization/emergency-rooms";
    const refuse = (route: Route) =>
      route.request().method() === "GET" ? route.abort("connectionrefused") : route.fallback();
    await page.route(isList, refuse);
    try {
      await page.getByRole("button", { name: `حذف غرفة الطوارئ ${outage.userName}` }).click();
      await page.getByRole("alertdialog").getByRole("button", { name: "حذف غرفة الطوارئ" }).click();
      await toasts().filter({ hasText: "تم حذف غرفة الطوارئ بنجاح" }).waitFor();
      await notCurrent.waitFor();
      expect(await userNamesShown()).toEqual([outage.userName]);
      expect(await page.getByRole("alert").count()).toBe(0);
      await saveScreenshot(page, "organization-rooms-list-not-current-ar");
      await expectNoAxeViolations(page, "the accounts list marked not current, in Arabic");
    } finally {
      await page.unroute(isList, refuse);
    }
    expect(await roomNamed(outage.userName)).toBeUndefined();
    // Another search loads afresh and succeeds: the list is current again.
    await search("e2e-outag");
    await eventually(bodyRows).toEqual([["لا توجد نتائج"]]);
    expect(await notCurrent.count()).toBe(0);
    await chooseLanguage("en");
  });

  it("say in words why the list could not be loaded, in Arabic", async () => {
    const isList = (url: URL) => url.pathname === "/api/organization/emergency-rooms";
    const refuse = (route: Route) => route.fulfill({ status: 400, contentType: "application/json", body: "{}" });
    await page.route(isList, refuse);
    try {
      await page.evaluate(() => localStorage.setItem("tekrin-language", "ar"));
      await open("/er-rooms");
      const failure = `Request failed with status code 400 Bad Request: GET ${serviceUrl}/api/organization/emergency-rooms?page=1&limit=10`;
      await page
        .getByRole("alert")
        .filter({ hasText: `حدث خطأ: ${failure}` })
        .waitFor();
      // One notice per attempt from the call, then one from the screen once the retry has failed too:
      // all the page has shown since it opened, as the first may have run out by the last.
      await eventually(async () => (await toastLog(page)).sort()).toEqual([
        "Error: Failed to fetch emergency rooms (UNEXPECTED_ERROR)",
        "Error: Failed to fetch emergency rooms (UNEXPECTED_ERROR)",
        `Error: ${failure}`,
      ]);
      expect(await bodyRows()).toEqual([[`حدث خطأ: ${failure}`]]);
      expect(await page.getByRole("button", { name: "الصفحة التالية" }).count()).toBe(0);
      await saveScreenshot(page, "organization-rooms-list-failed-ar");
      await expectNoAxeViolations(page, "the accounts list that could not load, with its notices, in Arabic");
    } finally {
      await page.unroute(isList, refuse);
    }
    await chooseLanguage("en");
  });
});
