import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { Locator, Page, Request } from "playwright-core";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import {
  callService,
  expectNoAxeViolations,
  keepToastLog,
  launchChromium,
  saveScreenshot,
  startService,
  startSignedIn,
  toastLog,
  type BrowserSession,
  type Envelope,
  type RunningService,
} from "./support";
import { ARRIVALS_WATCH_QUERY, expectCleanConsole, openFlowSite, type FlowSite } from "./support/flowSite";

const ROOM = { userName: "er-central", password: "er-central-password" };
const LIST_PATH = "/api/emergency-room/emergency-cases";
const POLL_MS = 20_000;
// A case arrives every 2 s at the five demo rooms in turn: er-central, the first, gets one every 10 s.
const ARRIVALS = ["--simulate-arrivals", "2"];

let site: FlowSite | undefined;
let serviceUrl: string;
let siteUrl: string;
let browser: BrowserSession;
let page: Page;
let colleague: BrowserSession | undefined;
let restarted: RunningService | undefined;
let backupFolder: string | undefined;
// The SQLite file of the service running now: the first one's, then the copy a restart runs on.
let liveDatabase: string;
let roomToken: string;
const secrets = new Set([ROOM.password]);
let listRequests: string[] = [];

interface Translation {
  language: string;
  firstName: string;
  lastName: string;
}

interface EmergencyCase {
  id: number;
  status: string;
  specialistId: number | null;
  queueNumber: number | null;
  patient: { nationalId: string | null; translations: Translation[] } | null;
  familyMember: { translations: Translation[] } | null;
}

interface SpecialistName {
  id: number;
  drName: string;
  specialtyName: string;
}

// The service's own API, for watching the arrivals and checking what the screen saved.
function call<T>(method: string, path: string, body?: unknown) {
  return callService<T>(serviceUrl, method, `/api/emergency-room${path}`, { token: roomToken, body });
}

async function signInApi() {
  const signIn = await call<{ accessToken: string }>("POST", "/auth/login", ROOM);
  roomToken = signIn.body.data.accessToken;
  secrets.add(roomToken);
}

/** Every case of the room, newest first. */
async function roomCases(query = ""): Promise<EmergencyCase[]> {
  const cases: EmergencyCase[] = [];
  for (let pageNumber = 1; ; pageNumber += 1) {
    const answer = await call<EmergencyCase[]>("GET", `/emergency-cases?page=${pageNumber}&limit=100${query}`);
    expect(answer.status).toBe(200);
    cases.push(...answer.body.data);
    if (pageNumber >= (answer.body.meta?.pagination?.total_pages ?? 1)) return cases;
  }
}

async function caseById(id: number) {
  return (await roomCases()).find((emergencyCase) => emergencyCase.id === id);
}

async function specialistNames() {
  return (await call<SpecialistName[]>("GET", "/physicians/names")).body.data;
}

const specialistLabel = (specialist: SpecialistName) => `${specialist.drName} - ${specialist.specialtyName}`;

/** The Name column of a case, as the screen shows it in English. */
function englishName(emergencyCase: EmergencyCase) {
  const person = emergencyCase.familyMember ?? emergencyCase.patient;
  const translation = person?.translations.find((entry) => entry.language === "en");
  return translation ? `${translation.firstName} ${translation.lastName}` : "N/A";
}

function nationalIdOf(emergencyCase: EmergencyCase) {
  const nationalId = emergencyCase.patient?.nationalId;
  if (!nationalId) throw new Error(`case ${emergencyCase.id} has no national ID to find its row by`);
  return nationalId;
}

// Loads and redraws take their time on a busy machine; every wait ends as soon as its condition holds.
function eventually<T>(read: () => T | Promise<T>) {
  return expect.poll(read, { timeout: 15_000 });
}

/**
 * Waits, by asking the service, for a case of the room that the page does not show yet: the
 * arrivals come in real time, so this is the one wait that takes seconds.
 */
async function nextArrival(on: Page = page): Promise<EmergencyCase> {
  const shown = await nationalIdsShown(on);
  let newest: EmergencyCase | undefined;
  await expect
    .poll(
      async () => {
        [newest] = await roomCases();
        return newest !== undefined && !shown.includes(nationalIdOf(newest));
      },
      { timeout: 30_000, interval: 250 },
    )
    .toBe(true);
  return newest!;
}

function isListRequest(request: Request) {
  const url = new URL(request.url());
  return request.method() === "GET" && url.pathname === LIST_PATH && url.search !== ARRIVALS_WATCH_QUERY;
}

/** Moves the page's clock over one polling period and returns the ids of the list that came back. */
async function pollOnce(on: Page = page): Promise<number[]> {
  // The page's clock also runs on by itself: an answer to a request sent before this call may
  // still be on its way, older than what the caller waited for. Only requests sent from now on
  // count, and the first of them that is answered (a refused one is tried again).
  const sent = new Set<Request>();
  const keep = (request: Request) => {
    if (isListRequest(request)) sent.add(request);
  };
  on.on("request", keep);
  try {
    const answer = on.waitForResponse((response) => sent.has(response.request()));
    await on.clock.fastForward(POLL_MS);
    const body = (await (await answer).json()) as Envelope<EmergencyCase[]>;
    return body.data.map((emergencyCase) => emergencyCase.id);
  } finally {
    on.off("request", keep);
  }
}

function nationalIdsShown(on: Page = page) {
  return on
    .locator("tbody tr")
    .evaluateAll((rows) => rows.map((row) => row.children[1]?.textContent ?? "").filter((text) => text !== ""));
}

function bodyRows(on: Page = page) {
  return on
    .locator("tbody tr")
    .evaluateAll((rows) => rows.map((row) => [...row.querySelectorAll("td")].map((cell) => cell.textContent)));
}

/** The case the page shows in this row, as the service holds it now. */
async function caseShownAt(index: number, on: Page = page): Promise<EmergencyCase> {
  const nationalId = (await nationalIdsShown(on))[index];
  const found = (await roomCases()).find((emergencyCase) => emergencyCase.patient?.nationalId === nationalId);
  if (!found) throw new Error(`no case of the room has the national ID ${nationalId} shown in row ${index + 1}`);
  return found;
}

function rowOf(nationalId: string, on: Page = page): Locator {
  return on.locator("tbody tr").filter({ has: on.locator("td", { hasText: nationalId }) });
}

function toasts(on: Page = page) {
  return on.locator("[data-sonner-toast]");
}

async function signIn(on: Page) {
  const session = await startSignedIn(on, { siteUrl, serviceUrl }, "emergency_room", ROOM);
  await on.evaluate(() => localStorage.setItem("tekrin-language", "en"));
  secrets.add(session.accessToken);
  secrets.add(session.refreshToken);
}

/** The case list afresh (filters "all", page 1, an empty cache), in the language given. */
async function openList(language: "en" | "ar" = "en", on: Page = page) {
  await on.evaluate((code) => localStorage.setItem("tekrin-language", code), language);
  await on.goto(`${siteUrl}/er/patients`);
  await on.waitForFunction((code) => document.documentElement.lang === code, language);
  await eventually(() => nationalIdsShown(on).then((ids) => ids.length)).toBe(10);
}

async function chooseLanguage(language: "en" | "ar") {
  if ((await page.evaluate(() => document.documentElement.lang)) === language) return;
  await page.getByRole("button", { name: language === "ar" ? "عربي" : "English" }).click();
  await page.waitForFunction((code) => document.documentElement.lang === code, language);
}

async function choose(scope: Locator, on: Page, label: string, option: string) {
  await scope.getByRole("combobox", { name: label }).click();
  await on.getByRole("option", { name: option, exact: true }).click();
  await eventually(() => scope.getByRole("combobox", { name: label }).textContent()).toBe(option);
}

/** Opens the edit dialog of the case shown with this national ID and waits for its form. */
async function openEditDialog(nationalId: string, on: Page = page, title = "Edit Patient Case") {
  await rowOf(nationalId, on)
    .getByRole("button", { name: /^(Edit case of|تعديل حالة) / })
    .click();
  const dialog = on.getByRole("dialog", { name: title });
  await dialog.locator("form").waitFor();
  return dialog;
}

function queueField(dialog: Locator, placeholder = "Enter queue number") {
  return dialog.getByPlaceholder(placeholder);
}

function isCaseUpdate(id: number) {
  return (request: Request) => request.method() === "PATCH" && new URL(request.url()).pathname === `${LIST_PATH}/${id}`;
}

// The query library pauses its polling on the document's visibilitychange. Headless Chromium under
// Playwright reports every page as visible whatever is done to it (a second tab brought to the
// front, the window minimised through the DevTools protocol, a frozen lifecycle state all left
// "visible"), so the document's own state is set and the event sent as the browser would.
async function setHidden(on: Page, hidden: boolean) {
  await on.evaluate((isHidden) => {
    if (isHidden) {
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
      Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
    } else {
      delete (document as { visibilityState?: unknown }).visibilityState;
      delete (document as { hidden?: unknown }).hidden;
    }
    document.dispatchEvent(new Event("visibilitychange", { bubbles: true }));
  }, hidden);
  await on.waitForFunction((isHidden) => document.hidden === isHidden, hidden);
}

async function openColleague(): Promise<Page> {
  colleague ??= await launchChromium({ width: 1280, height: 800 });
  await colleague.context.route(
    (url) => url.hostname !== "127.0.0.1",
    (route) => route.abort(),
  );
  await signIn(colleague.page);
  return colleague.page;
}

beforeAll(async () => {
  site = await openFlowSite(
    LIST_PATH,
    async (url) => {
      serviceUrl = url;
      await signInApi();
    },
    ARRIVALS,
  );
  ({ siteUrl, browser, page, listRequests } = site);
  await keepToastLog(browser);
  // The 20 s polling runs on the page's clock, which the flows move on instead of waiting.
  await page.clock.install();
  await signIn(page);
});

afterEach(() => expectCleanConsole([browser, colleague], secrets));

afterAll(async () => {
  await colleague?.close();
  await site?.close();
  await restarted?.stop();
  if (backupFolder) rmSync(backupFolder, { recursive: true, force: true });
});

describe("the case list of er-central keeps itself current", () => {
  it("shows a new case within one polling period, without a reload", async () => {
    await openList();
    await page.evaluate(() => ((window as unknown as { sameDocument: boolean }).sameDocument = true));
    const arrival = await nextArrival();

    expect(await pollOnce()).toContain(arrival.id);
    await eventually(() => nationalIdsShown().then((ids) => ids[0])).toBe(nationalIdOf(arrival));
    const statusCell = rowOf(nationalIdOf(arrival)).locator("td").nth(2);
    expect(await statusCell.evaluate((cell) => cell.firstElementChild?.textContent)).toBe("Awaiting Response");
    expect(await page.evaluate(() => (window as unknown as { sameDocument?: boolean }).sameDocument)).toBe(true);
    expect(listRequests.at(-1)).toBe("?page=1&limit=10");

    // The arrivals filter keeps the new case and drops every case a desk has decided.
    await choose(page.locator("body"), page, "Filter by status", "Awaiting Response");
    await eventually(() => listRequests.at(-1)).toBe("?page=1&limit=10&status=AWAITING_RESPONSE");
    await eventually(() => nationalIdsShown().then((ids) => ids.includes(nationalIdOf(arrival)))).toBe(true);
    const statuses = await page.locator("tbody tr").evaluateAll((rows) =>
      rows.map((row) => ({
        badge: row.children[2]?.firstElementChild?.textContent,
        waited: /\d+ min|\d+ h \d{2} min|\d+ d \d{2} h/.test(
          row.children[2]?.querySelector("[data-wait]")?.textContent ?? "",
        ),
      })),
    );
    expect(statuses.length).toBeGreaterThan(0);
    expect(statuses.filter((status) => status.badge !== "Awaiting Response" || !status.waited)).toEqual([]);
    const decided = (await roomCases())
      .filter((c) => c.status !== "AWAITING_RESPONSE")
      .map((c) => c.patient?.nationalId)
      .filter(Boolean);
    expect(decided.length).toBeGreaterThan(0);
    expect((await nationalIdsShown()).filter((id) => decided.includes(id))).toEqual([]);
  });

  it("sends no list request while the page is hidden and polls again once it is shown", async () => {
    await openList();
    const start = listRequests.length;
    await setHidden(page, true);
    for (let period = 0; period < 3; period += 1) await page.clock.fastForward(POLL_MS);
    await setHidden(page, false);

    // The first list request after the page is shown again: had a hidden period sent one, it came before.
    await pollOnce();
    expect(listRequests.slice(start)).toEqual(["?page=1&limit=10"]);
  });

  it("goes back to page 1 of the filtered list when a filter is chosen on page 3", async () => {
    await openList();
    await page.getByRole("button", { name: "Go to page 3" }).click();
    await eventually(() => page.getByRole("button", { name: "Go to page 3" }).getAttribute("aria-current")).toBe(
      "page",
    );
    await eventually(() => listRequests.at(-1)).toBe("?page=3&limit=10");
    const start = listRequests.length;

    await choose(page.locator("body"), page, "Filter by status", "Admitted");
    await eventually(() => listRequests.slice(start)).toContain("?page=1&limit=10&status=ADMITTED");
    expect(listRequests.slice(start).every((query) => query.startsWith("?page=1&"))).toBe(true);
    const admitted = await roomCases("&status=ADMITTED");
    // More than one page of them, so the pagination shows which page this is.
    expect(admitted.length).toBeGreaterThan(10);
    await eventually(nationalIdsShown).toEqual(admitted.slice(0, 10).map(nationalIdOf));
    expect(await page.getByRole("button", { name: "Go to page 1" }).getAttribute("aria-current")).toBe("page");
    expect(await page.getByRole("button", { name: "Go to page 3" }).count()).toBe(0);
  });
});

describe("an update or a delete reaches the case it was meant for", () => {
  it("keeps what was typed in an open dialog across refreshes and updates its own case after rows moved", async () => {
    await openList();
    const target = await caseShownAt(0);
    const [physician] = await specialistNames();
    const dialog = await openEditDialog(nationalIdOf(target));
    await choose(dialog, page, "Case Status", "Waiting Inside");
    await choose(dialog, page, "Assigned Physician", specialistLabel(physician));
    await queueField(dialog).fill("7");

    // A new case arrives on top while the dialog is open: every row under it moves down one.
    const arrival = await nextArrival();
    expect(await pollOnce()).toContain(arrival.id);
    await eventually(() => nationalIdsShown().then((ids) => ids[0])).toBe(nationalIdOf(arrival));
    expect((await nationalIdsShown()).indexOf(nationalIdOf(target))).toBeGreaterThan(0);
    expect(await queueField(dialog).inputValue()).toBe("7");
    expect(await dialog.getByRole("combobox", { name: "Case Status" }).textContent()).toBe("Waiting Inside");
    expect(await dialog.getByRole("combobox", { name: "Assigned Physician" }).textContent()).toBe(
      specialistLabel(physician),
    );

    const sent = page.waitForRequest(isCaseUpdate(target.id));
    await dialog.getByRole("button", { name: "Update Case" }).click();
    await sent;
    await toasts().filter({ hasText: "Case updated successfully" }).waitFor();
    await dialog.waitFor({ state: "detached" });
    expect(await caseById(target.id)).toMatchObject({
      status: "WAITING_INSIDE",
      queueNumber: 7,
      specialistId: physician.id,
    });
    expect(await caseById(arrival.id)).toMatchObject({
      status: "AWAITING_RESPONSE",
      queueNumber: null,
      specialistId: null,
    });
  });

  it("rejects a new case with nothing but its status in the request", async () => {
    await openList();
    const arrival = await nextArrival();
    await pollOnce();
    await rowOf(nationalIdOf(arrival)).waitFor();
    expect(arrival).toMatchObject({ status: "AWAITING_RESPONSE", specialistId: null, queueNumber: null });

    const dialog = await openEditDialog(nationalIdOf(arrival));
    // Nothing chosen yet: the placeholders stand in, and an untouched status cannot be saved.
    expect(await dialog.getByRole("combobox", { name: "Assigned Physician" }).textContent()).toBe("Select a physician");
    expect(await dialog.getByRole("combobox", { name: "Case Status" }).textContent()).toBe("Select status");
    expect(await queueField(dialog).inputValue()).toBe("");
    const updates: unknown[] = [];
    const keep = (request: Request) => {
      if (isCaseUpdate(arrival.id)(request)) updates.push(request.postDataJSON());
    };
    page.on("request", keep);
    try {
      await dialog.getByRole("button", { name: "Update Case" }).click();
      await dialog.getByText(/^Invalid enum value\. Expected .*, received 'AWAITING_RESPONSE'$/).waitFor();
      await expectNoAxeViolations(page, "the case edit dialog refusing an unchosen status in English");
      await choose(dialog, page, "Case Status", "Rejected");
      await dialog.getByRole("button", { name: "Update Case" }).click();
      await toasts().filter({ hasText: "Case updated successfully" }).waitFor();
    } finally {
      page.off("request", keep);
    }
    // One request, after the status was chosen, holding nothing else.
    expect(updates).toEqual([{ status: "REJECTED" }]);
    expect(await caseById(arrival.id)).toMatchObject({ status: "REJECTED", specialistId: null, queueNumber: null });
    await eventually(() => rowOf(nationalIdOf(arrival)).locator("td").nth(2).textContent()).toBe("Rejected");
  });

  it("keeps both changes when two desks of the room edit one case, one its status and one its queue number", async () => {
    const other = await openColleague();
    // Both desks look at the cases waiting inside, a list the arrivals leave alone.
    const [target] = await roomCases("&status=WAITING_INSIDE");
    const nationalId = nationalIdOf(target);
    for (const desk of [page, other]) {
      await openList("en", desk);
      await choose(desk.locator("body"), desk, "Filter by status", "Waiting Inside");
      await rowOf(nationalId, desk).waitFor();
    }

    const statusDesk = await openEditDialog(nationalId);
    const queueDesk = await openEditDialog(nationalId, other);
    await choose(statusDesk, page, "Case Status", "Admitted");
    await statusDesk.getByRole("button", { name: "Update Case" }).click();
    await toasts().filter({ hasText: "Case updated successfully" }).waitFor();
    expect(await caseById(target.id)).toMatchObject({ status: "ADMITTED" });

    // The second desk's dialog still shows the status it was opened with; it gives only a queue number.
    expect(await queueDesk.getByRole("combobox", { name: "Case Status" }).textContent()).toBe("Waiting Inside");
    await queueField(queueDesk).fill("42");
    const sent = other.waitForRequest(isCaseUpdate(target.id));
    await queueDesk.getByRole("button", { name: "Update Case" }).click();
    expect((await sent).postDataJSON()).toEqual({ queueNumber: 42 });
    await toasts(other).filter({ hasText: "Case updated successfully" }).waitFor();
    expect(await caseById(target.id)).toMatchObject({
      status: "ADMITTED",
      queueNumber: 42,
      specialistId: target.specialistId,
    });
  });

  it("deletes the case the confirmation named although rows moved before it was confirmed", async () => {
    await openList();
    const target = await caseShownAt(0);
    const nationalId = nationalIdOf(target);
    await rowOf(nationalId)
      .getByRole("button", { name: /^Delete case of / })
      .click();
    const confirmation = page.getByRole("alertdialog", { name: "Delete this case?" });
    await confirmation.waitFor();
    expect(await confirmation.textContent()).toContain(
      `The case of "${englishName(target)}" (national ID ${nationalId}) will be deleted.`,
    );

    const arrival = await nextArrival();
    expect(await pollOnce()).toContain(arrival.id);
    await eventually(() => nationalIdsShown().then((ids) => ids[0])).toBe(nationalIdOf(arrival));
    expect((await nationalIdsShown()).indexOf(nationalId)).toBeGreaterThan(0);
    const deleted = page.waitForRequest(
      (request) => request.method() === "DELETE" && new URL(request.url()).pathname.startsWith(`${LIST_PATH}/`),
    );
    await confirmation.getByRole("button", { name: "Delete case" }).click();
    expect(new URL((await deleted).url()).pathname).toBe(`${LIST_PATH}/${target.id}`);
    await toasts().filter({ hasText: "Case deleted successfully" }).waitFor();
    await eventually(nationalIdsShown).not.toContain(nationalId);
    expect(await caseById(target.id)).toBeUndefined();
    expect(await caseById(arrival.id)).toMatchObject({ status: "AWAITING_RESPONSE" });
  });
});

describe("the physicians of the room and the case dialog", () => {
  const offered = async (nationalId: string) => {
    const dialog = await openEditDialog(nationalId);
    await dialog.getByRole("combobox", { name: "Assigned Physician" }).click();
    await page.getByRole("listbox").waitFor();
    const names = await page.getByRole("option").allTextContents();
    await page.keyboard.press("Escape");
    // The list closes first; only then does Escape reach the dialog.
    await page.getByRole("listbox").waitFor({ state: "detached" });
    await page.keyboard.press("Escape");
    await dialog.waitFor({ state: "detached" });
    return names;
  };
  const goTo = async (entry: "Physicians" | "Patients") => {
    await page.getByRole("link", { name: entry }).click();
    await page
      .getByRole("heading", { name: entry === "Physicians" ? "Physicians Management" : "Patient Cases" })
      .waitFor();
    await page.locator("tbody tr td").nth(1).waitFor();
  };
  const physicianDialog = () => page.getByRole("dialog");

  it("offers a physician as soon as it is created or renamed, and no longer once it is deleted", async () => {
    await openList();
    const nationalId = (await nationalIdsShown())[0];
    // The dialog has loaded the choices once, so a stale cache would be offered from here on.
    const before = await offered(nationalId);
    expect(before).toEqual((await specialistNames()).map(specialistLabel));

    await goTo("Physicians");
    await page.getByRole("button", { name: "Create Physician", exact: true }).click();
    await physicianDialog().getByPlaceholder("Enter doctor name").fill("Dr. Case Flow");
    await physicianDialog().getByPlaceholder("Enter specialty").fill("Cardiology");
    await choose(physicianDialog(), page, "Hospital", "Al Olaya Medical Center");
    await physicianDialog().getByRole("button", { name: "Create Physician" }).click();
    await toasts().filter({ hasText: "Physician created successfully" }).waitFor();
    await goTo("Patients");
    expect(await offered(nationalId)).toContain("Dr. Case Flow - Cardiology");

    await goTo("Physicians");
    await page.getByRole("button", { name: "Edit physician Dr. Case Flow" }).click();
    await physicianDialog().getByPlaceholder("Enter doctor name").fill("Dr. Case Flow Renamed");
    await physicianDialog().getByRole("button", { name: "Update Physician" }).click();
    await toasts().filter({ hasText: "Physician updated successfully" }).waitFor();
    await goTo("Patients");
    const renamed = await offered(nationalId);
    expect(renamed).toContain("Dr. Case Flow Renamed - Cardiology");
    expect(renamed).not.toContain("Dr. Case Flow - Cardiology");

    await goTo("Physicians");
    await page.getByRole("button", { name: "Delete physician Dr. Case Flow Renamed" }).click();
    await page.getByRole("alertdialog").getByRole("button", { name: "Delete physician" }).click();
    await toasts().filter({ hasText: "Physician deleted successfully" }).waitFor();
    await goTo("Patients");
    expect(await offered(nationalId)).toEqual(before);
  });
});

describe("the case list in both languages", () => {
  it.each([
    {
      language: "en" as const,
      headers: [
        "Name",
        "National ID",
        "Status",
        "Symptoms",
        "Age",
        "Location",
        "Assigned Physician",
        "Created At",
        "Actions",
      ],
      title: "Edit Patient Case",
      queuePlaceholder: "Enter queue number",
      confirmTitle: "Delete this case?",
      cancel: "Cancel",
      direction: "ltr",
    },
    {
      language: "ar" as const,
      headers: [
        "الاسم",
        "رقم الهوية الوطنية",
        "الحالة",
        "الأعراض",
        "العمر",
        "الموقع",
        "الطبيب المسؤول",
        "تاريخ الإنشاء",
        "إجراءات",
      ],
      title: "تعديل حالة المريض",
      queuePlaceholder: "أدخل رقم الدور",
      confirmTitle: "حذف هذه الحالة؟",
      cancel: "إلغاء",
      direction: "rtl",
    },
  ])("shows the list, the edit dialog and the delete confirmation in $language", async (words) => {
    await openList(words.language);
    expect(await page.evaluate(() => document.documentElement.dir)).toBe(words.direction);
    expect(await page.locator("thead th").allTextContents()).toEqual(words.headers);
    if (words.direction === "rtl") {
      const alignments = await page
        .locator("tbody td, thead th")
        .evaluateAll((cells) => [...new Set(cells.map((cell) => getComputedStyle(cell).textAlign))]);
      expect(alignments).toEqual(["right"]);
    }
    // Created At on the 24-hour clock, the same in both languages.
    for (const row of await bodyRows()) expect(row[7]).toMatch(/^(\d{2}-\d{2}-\d{4} ([01]\d|2[0-3]):[0-5]\d|-)$/);
    await saveScreenshot(page, `patients-list-${words.language}`);
    await expectNoAxeViolations(page, `the case list (${words.language})`);

    const newest = await caseShownAt(0);
    const dialog = await openEditDialog(nationalIdOf(newest), page, words.title);
    expect(await dialog.getAttribute("dir")).toBe(words.direction);
    await queueField(dialog, words.queuePlaceholder).fill("0");
    await dialog.getByRole("button", { name: words.language === "ar" ? "تحديث الحالة" : "Update Case" }).click();
    // The rules speak the validator's English in both languages.
    await dialog.getByText("Number must be greater than 0").waitFor();
    await saveScreenshot(page, `patients-edit-dialog-${words.language}`);
    await expectNoAxeViolations(page, `the case edit dialog (${words.language})`);
    await page.keyboard.press("Escape");
    await dialog.waitFor({ state: "detached" });

    await rowOf(nationalIdOf(newest))
      .getByRole("button", { name: /^(Delete case of|حذف حالة) / })
      .click();
    const confirmation = page.getByRole("alertdialog", { name: words.confirmTitle });
    await confirmation.waitFor();
    expect(await confirmation.textContent()).toContain(nationalIdOf(newest));
    await saveScreenshot(page, `patients-delete-confirmation-${words.language}`);
    await expectNoAxeViolations(page, `the case delete confirmation (${words.language})`);
    await confirmation.getByRole("button", { name: words.cancel }).click();
    await confirmation.waitFor({ state: "detached" });
    expect(await caseById(newest.id)).toBeDefined();
    await chooseLanguage("en");
  });
});

/** Stops the service the page talks to, keeping a copy of its data (and so of the sessions). */
async function stopService(): Promise<string> {
  backupFolder ??= mkdtempSync(join(tmpdir(), "tekrin-patients-backup-"));
  const backup = join(backupFolder, `service-${Date.now()}.db`);
  execFileSync("sqlite3", [liveDatabase, `.backup '${backup}'`]);
  if (restarted) {
    await restarted.stop();
    restarted = undefined;
  } else {
    await site!.service.stop();
  }
  return backup;
}

/** Starts the service again on the same port, on the data it had when it stopped. */
async function restartService(backup: string) {
  restarted = await startService(site!.service.port, ["--db", backup, "--allow-origin", siteUrl, ...ARRIVALS]);
  liveDatabase = backup;
  expect(restarted.url).toBe(serviceUrl);
}

/** One polling period against a stopped service: the poll and its one retry are sent and fail. */
async function failedPoll() {
  const before = listRequests.length;
  await page.clock.fastForward(POLL_MS);
  await eventually(() => listRequests.length).toBe(before + 2);
}

function notCurrentMark() {
  return page.getByRole("status").filter({ hasText: "Not current: the cases could not be refreshed" });
}

// Last: the service goes away under the page and comes back on the same port with the same data.
describe("an outage of the service", () => {
  it("keeps the rows of a failed refresh marked as not current, with one notice, until the service is back", async () => {
    liveDatabase = site!.service.databasePath;
    await openList("en");
    const shown = await nationalIdsShown();
    const notices = (await toastLog(page)).length;

    const backup = await stopService();
    for (let period = 0; period < 3; period += 1) await failedPoll();
    await notCurrentMark().waitFor();
    expect(await nationalIdsShown()).toEqual(shown);
    await saveScreenshot(page, "patients-list-not-current-en");
    await expectNoAxeViolations(page, "the case list marked not current in English");
    // Three failed polls, one notice: the list went from working to failing once.
    const outage = (await toastLog(page)).slice(notices);
    expect(outage).toHaveLength(1);
    expect(outage[0]).toMatch(/^An error occurred: ./);

    await restartService(backup);
    await pollOnce();
    await eventually(() => notCurrentMark().count()).toBe(0);
    expect((await nationalIdsShown()).length).toBe(10);
  });

  it("tells in words why a first load failed, never an empty room, and loads once the service is back", async () => {
    const backup = await stopService();
    for (const language of ["ar", "en"] as const) {
      await page.evaluate((code) => localStorage.setItem("tekrin-language", code), language);
      await page.reload();
      const alert = page.locator("tbody").getByRole("alert");
      await alert.waitFor();
      const text = await alert.textContent();
      expect(text).toMatch(language === "ar" ? /^حدث خطأ: ./ : /^An error occurred: ./);
      expect(await bodyRows()).toEqual([[text]]);
      expect(await page.getByText(language === "ar" ? "لا توجد نتائج" : "No Results Found").count()).toBe(0);
      await saveScreenshot(page, `patients-list-failed-${language}`);
      await expectNoAxeViolations(page, `the case list that could not load (${language})`);
    }

    await restartService(backup);
    await pollOnce();
    await eventually(() => nationalIdsShown().then((ids) => ids.length)).toBe(10);
    expect(await page.locator("tbody").getByRole("alert").count()).toBe(0);
  });
});
