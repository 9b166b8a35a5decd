import { readFileSync } from "node:fs";
import type { Page } from "playwright-core";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { callService, type BrowserSession } from "./support";
import { expectCleanConsole, openFlowSite, type FlowSite } from "./support/flowSite";

// Every step below is a key press: no click, no fill. The page is only read, to know where the focus is.

const ORGANIZATION = { userName: "demo-org", password: "demo-org-password" };
const ROOM = { userName: "er-central", password: "er-central-password" };
const ROOM_PASSWORD = "keyboard-room-pass1";
const LANGUAGES = ["en", "ar"] as const;
type Language = (typeof LANGUAGES)[number];

let site: FlowSite | undefined;
let serviceUrl: string;
let siteUrl: string;
let browser: BrowserSession;
let page: Page;
let organizationToken: string;
let roomToken: string;
const secrets = new Set([ORGANIZATION.password, ROOM.password, ROOM_PASSWORD]);

const dictionaries = Object.fromEntries(
  LANGUAGES.map((language) => [
    language,
    JSON.parse(readFileSync(new URL(`../interface/kit/locales/${language}.json`, import.meta.url), "utf8")),
  ]),
) as Record<Language, Record<string, unknown>>;

/** The interface's own text for a key, with its placeholders filled. */
function text(language: Language, key: string, values: Record<string, string> = {}): string {
  const found = key
    .split(".")
    .reduce<unknown>((node, part) => (node as Record<string, unknown>)[part], dictionaries[language]);
  if (typeof found !== "string") throw new Error(`no text ${key}`);
  return found.replace(/\{\{(\w+)\}\}/g, (_, name: string) => values[name] ?? "");
}

const roomName = (language: Language) => `kb-room-${language}`;
const physicianName = (language: Language) => `Dr. Keyboard ${language.toUpperCase()}`;

async function seed() {
  const organization = await callService<{ accessToken: string; organization: { id: number } }>(
    serviceUrl,
    "POST",
    "/api/organization/auth/login",
    { body: ORGANIZATION },
  );
  organizationToken = organization.body.data.accessToken;
  secrets.add(organizationToken);
  const hospitals = await callService<{ id: number }[]>(serviceUrl, "GET", "/api/organization/hospitals/names", {
    token: organizationToken,
  });
  const room = await callService<{ accessToken: string }>(serviceUrl, "POST", "/api/emergency-room/auth/login", {
    body: ROOM,
  });
  roomToken = room.body.data.accessToken;
  secrets.add(roomToken);
  for (const language of LANGUAGES) {
    const createdRoom = await callService(serviceUrl, "POST", "/api/organization/emergency-rooms", {
      token: organizationToken,
      body: {
        standardTypeId: 1,
        userName: roomName(language),
        password: ROOM_PASSWORD,
        hospitalId: hospitals.body.data[0].id,
        latitude: 24.7,
        longitude: 46.7,
        organizationId: organization.body.data.organization.id,
      },
    });
    expect(createdRoom.status).toBe(201);
    const createdPhysician = await callService(serviceUrl, "POST", "/api/emergency-room/physicians", {
      token: roomToken,
      body: { drName: physicianName(language), specialtyName: "Family Medicine", hospitalId: 1 },
    });
    expect(createdPhysician.status).toBe(201);
  }
}

async function roomRecord(userName: string) {
  const answer = await callService<{ userName: string; latitude: number }[]>(
    serviceUrl,
    "GET",
    `/api/organization/emergency-rooms?page=1&limit=10&userName=${userName}`,
    { token: organizationToken },
  );
  return answer.body.data.find((room) => room.userName === userName);
}

interface CaseRecord {
  id: number;
  status: string;
  queueNumber: number | null;
  patient: { nationalId: string | null } | null;
}

async function caseRecord(nationalId: string) {
  const answer = await callService<CaseRecord[]>(
    serviceUrl,
    "GET",
    "/api/emergency-room/emergency-cases?page=1&limit=100&status=ADMITTED",
    { token: roomToken },
  );
  return answer.body.data.find((emergencyCase) => emergencyCase.patient?.nationalId === nationalId);
}

async function physicianRecord(drName: string) {
  const answer = await callService<{ drName: string; specialtyName: string }[]>(
    serviceUrl,
    "GET",
    `/api/emergency-room/physicians?page=1&limit=50`,
    { token: roomToken },
  );
  return answer.body.data.find((physician) => physician.drName === drName);
}

// Loads and redraws take their time on a busy machine; every wait ends as soon as its condition holds.
function eventually<T>(read: () => Promise<T>) {
  return expect.poll(read, { timeout: 15_000 });
}

interface Focus {
  tag: string;
  name: string;
  label: string;
  text: string;
  href: string;
  inDialog: string;
}

function focused(): Promise<Focus> {
  return page.evaluate(() => {
    const element = document.activeElement;
    const dialog = element?.closest('[role="dialog"], [role="alertdialog"]');
    return {
      tag: element?.tagName.toLowerCase() ?? "",
      name: element?.getAttribute("name") ?? "",
      label: element?.getAttribute("aria-label") ?? "",
      text: element?.textContent?.trim() ?? "",
      href: element?.getAttribute("href") ?? "",
      inDialog: dialog?.getAttribute("role") ?? "",
    };
  });
}

/** Where the focus is, in words enough to tell the page's controls apart. */
function place(focus: Focus): string {
  if (focus.tag === "body") return "body";
  return `${focus.tag} ${focus.label || focus.name || focus.href || focus.text}`;
}

/** Presses Tab (or Shift+Tab) until the focus is where `wanted` says, and fails if it never gets there. */
async function tabTo(what: string, wanted: (focus: Focus) => boolean, backwards = false) {
  const passed: string[] = [];
  for (let step = 0; step < 60; step += 1) {
    await page.keyboard.press(backwards ? "Shift+Tab" : "Tab");
    const focus = await focused();
    if (wanted(focus)) return;
    passed.push(place(focus));
  }
  throw new Error(`${backwards ? "Shift+Tab" : "Tab"} never reached ${what}; passed ${passed.join(" | ")}`);
}

async function replaceText(value: string) {
  await page.keyboard.press("ControlOrMeta+A");
  await page.keyboard.type(value);
}

async function openSignIn(path: string, language: Language) {
  await page.goto(`${siteUrl}${path}`);
  await page.evaluate((code) => {
    localStorage.removeItem("auth-storage");
    localStorage.setItem("tekrin-language", code);
  }, language);
  await page.reload();
  await page.waitForFunction((code) => document.documentElement.lang === code, language);
  await page.locator("input[name=userName]").waitFor();
}

async function signIn(account: { userName: string; password: string }, landing: string) {
  await tabTo("the user name", (focus) => focus.name === "userName");
  await page.keyboard.type(account.userName);
  await page.keyboard.press("Tab");
  expect((await focused()).name).toBe("password");
  await page.keyboard.type(account.password);
  await page.keyboard.press("Enter");
  await page.waitForURL((url) => url.pathname === landing);
  // The new screen's heading takes the focus, so a screen reader says where the sign-in led.
  await eventually(async () => (await focused()).tag).toBe("h1");
  const session = await page.evaluate(() => JSON.parse(localStorage.getItem("auth-storage") ?? "{}").state);
  secrets.add(session.accessToken);
  secrets.add(session.refreshToken);
}

async function goByNavigation(path: string) {
  // From the screen's heading the sidebar lies behind.
  await tabTo(`the navigation entry ${path}`, (focus) => focus.href === path, true);
  await page.keyboard.press("Enter");
  await page.waitForURL((url) => url.pathname === path);
  // The new screen's sidebar is drawn afresh; its entry keeps the focus rather than the page's start.
  await eventually(async () => (await focused()).href).toBe(path);
}

/** "?" lists the screen's shortcuts; Escape closes the list and gives the focus back. */
async function checkShortcutList(language: Language, actions = ["search", "create", "help"]) {
  const before = await focused();
  await page.keyboard.press("?");
  const list = page.getByRole("dialog", { name: text(language, "shortcuts.title") });
  await list.waitFor();
  await eventually(() => list.locator("dd").allTextContents()).toEqual(
    actions.map((action) => text(language, `shortcuts.${action}`)),
  );
  await page.keyboard.press("Escape");
  await list.waitFor({ state: "detached" });
  // The focus comes back a moment after the dialog has gone; a key pressed before then would go astray.
  await eventually(async () => place(await focused())).toBe(place(before));
}

/** "n" opens the create form; Escape leaves it unsaved and the focus where it was. */
async function checkCreateShortcut(title: string) {
  const before = await focused();
  await page.keyboard.press("n");
  const form = page.getByRole("dialog", { name: title });
  await form.waitFor();
  await page.keyboard.press("Escape");
  await form.waitFor({ state: "detached" });
  await eventually(async () => place(await focused())).toBe(place(before));
}

/** "/" puts the focus in the list's search box; what is typed there narrows the list to the record. */
async function findWithSlash(placeholder: string, record: string) {
  await page.keyboard.press("/");
  await eventually(focused).toMatchObject({ tag: "input", label: placeholder });
  await page.keyboard.type(record);
  await eventually(() => page.locator("tbody tr").allTextContents()).toEqual([expect.stringContaining(record)]);
}

/** From the search box to the row's edit button, past its delete button and back, the other way round. */
async function reachEdit(editLabel: string, deleteLabel: string) {
  await tabTo(deleteLabel, (focus) => focus.label === deleteLabel);
  await tabTo(editLabel, (focus) => focus.label === editLabel, true);
}

/** Signing out lands on the start page with no session kept. */
async function signOut(language: Language) {
  const logout = text(language, "auth.logout");
  // The focus is in the screen's content; the sidebar, with its sign-out at the end, lies behind it.
  await tabTo(logout, (focus) => focus.text === logout && focus.inDialog === "", true);
  await page.keyboard.press("Enter");
  await page.waitForURL((url) => url.pathname === "/");
  await eventually(() =>
    page.evaluate(() => JSON.parse(localStorage.getItem("auth-storage") ?? "{}").state?.accessToken ?? null),
  ).toBeNull();
}

/** Delete asks first; Tab leaves the harmless choice for the confirming one, and Enter deletes. */
async function confirmDeletion(confirmLabel: string) {
  await page.keyboard.press("Enter");
  const confirmation = page.getByRole("alertdialog");
  await confirmation.waitFor();
  await tabTo(confirmLabel, (focus) => focus.text === confirmLabel && focus.inDialog === "alertdialog");
  await page.keyboard.press("Enter");
  await confirmation.waitFor({ state: "detached" });
}

beforeAll(async () => {
  site = await openFlowSite("/api/organization/emergency-rooms", async (url) => {
    serviceUrl = url;
    await seed();
  });
  ({ siteUrl, browser, page } = site);
});

afterEach(() => expectCleanConsole([browser], secrets));

afterAll(async () => {
  await site?.close();
});

describe.each(LANGUAGES)("the keyboard alone (%s)", (language) => {
  it("runs the organization's accounts: sign in, find, edit, delete, sign out", async () => {
    const userName = roomName(language);
    const editLabel = text(language, "organization.emergencyRooms.actions.edit", { userName });
    const deleteLabel = text(language, "organization.emergencyRooms.actions.delete", { userName });

    await openSignIn("/login", language);
    await signIn(ORGANIZATION, "/home");
    await goByNavigation("/er-rooms");
    await page.locator("tbody tr").first().waitFor();
    await checkShortcutList(language);
    await checkCreateShortcut(text(language, "organization.emergencyRooms.form.title"));
    await findWithSlash(text(language, "organization.emergencyRooms.search"), userName);
    await reachEdit(editLabel, deleteLabel);

    await page.keyboard.press("Enter");
    const editor = page.getByRole("dialog");
    await editor.locator("input[name=latitude]").waitFor();
    // The map is one stop on the way: ArrowUp moves its pin north, the latitude field follows, and
    // the new place is said.
    const mapName = text(language, "organization.emergencyRooms.form.location.label");
    await tabTo("the map", (focus) => focus.label === mapName && focus.inDialog === "dialog");
    await page.keyboard.press("ArrowUp");
    await eventually(async () => Number(await editor.locator("input[name=latitude]").inputValue())).toBeGreaterThan(
      24.7,
    );
    const latitudeNow = await editor.locator("input[name=latitude]").inputValue();
    await eventually(() => editor.getByRole("application").getByRole("status").textContent()).toContain(latitudeNow);
    await tabTo("the latitude", (focus) => focus.name === "latitude" && focus.inDialog === "dialog");
    await replaceText("21.5");
    await page.keyboard.press("Enter");
    await editor.waitFor({ state: "detached" });
    await eventually(async () => (await roomRecord(userName))?.latitude).toBe(21.5);
    // The dialog gives the focus back to the button that opened it.
    await eventually(async () => (await focused()).label).toBe(editLabel);

    await page.keyboard.press("Tab");
    expect((await focused()).label).toBe(deleteLabel);
    await confirmDeletion(text(language, "organization.emergencyRooms.delete.confirm"));
    await eventually(() => roomRecord(userName)).toBeUndefined();
    await eventually(() => page.locator("tbody").textContent()).not.toContain(userName);
    // The list found only that record: the focus waits in the search box, not at the page's start.
    await eventually(focused).toMatchObject({
      tag: "input",
      label: text(language, "organization.emergencyRooms.search"),
    });

    await signOut(language);
  });

  it("runs the emergency room's physicians: sign in, find, edit, delete, sign out", async () => {
    const drName = physicianName(language);
    const editLabel = text(language, "er.physicians.actions.edit", { drName });
    const deleteLabel = text(language, "er.physicians.actions.delete", { drName });

    await openSignIn("/er/login", language);
    await signIn(ROOM, "/er/reports");
    await goByNavigation("/er/physicians");
    await page.locator("tbody tr").first().waitFor();
    await checkShortcutList(language);
    await checkCreateShortcut(text(language, "er.physicians.create.title"));
    await findWithSlash(text(language, "er.physicians.search.placeholder"), drName);
    await reachEdit(editLabel, deleteLabel);

    await page.keyboard.press("Enter");
    const editor = page.getByRole("dialog");
    await editor.locator("input[name=specialtyName]").waitFor();
    await tabTo("the specialty", (focus) => focus.name === "specialtyName" && focus.inDialog === "dialog");
    await replaceText(`Cardiology ${language}`);
    await page.keyboard.press("Enter");
    await editor.waitFor({ state: "detached" });
    await eventually(async () => (await physicianRecord(drName))?.specialtyName).toBe(`Cardiology ${language}`);
    await eventually(async () => (await focused()).label).toBe(editLabel);

    await page.keyboard.press("Tab");
    expect((await focused()).label).toBe(deleteLabel);
    await confirmDeletion(text(language, "er.physicians.delete.confirm"));
    await eventually(() => physicianRecord(drName)).toBeUndefined();
    await eventually(() => page.locator("tbody").textContent()).not.toContain(drName);
    await eventually(focused).toMatchObject({
      tag: "input",
      label: text(language, "er.physicians.search.placeholder"),
    });

    await signOut(language);
  });

  it("runs the emergency room's cases: sign in, filter with /, edit, delete, sign out", async () => {
    const admitted = text(language, "er.patients.filters.status.ADMITTED");

    await openSignIn("/er/login", language);
    await signIn(ROOM, "/er/reports");
    await goByNavigation("/er/patients");
    await page.locator("tbody tr").first().waitFor();
    // The case list has no create form; its "/" goes to the filters, which is how a case is found there.
    await checkShortcutList(language, ["filters", "help"]);

    await page.keyboard.press("/");
    await eventually(focused).toMatchObject({
      tag: "button",
      label: text(language, "er.patients.filters.status.placeholder"),
    });
    // Open the filter: the chosen "All Statuses" has the focus; step down to "Admitted" and take it.
    await page.keyboard.press("Enter");
    await page.getByRole("listbox").waitFor();
    await eventually(async () => (await focused()).text).toBe(text(language, "er.patients.filters.status.all"));
    // The list takes a moment to place itself over the filter and may put the focus back on the
    // chosen entry meanwhile: each press waits to be seen moving the focus, and is made again if not.
    const passed: string[] = [];
    while ((await focused()).text !== admitted) {
      if (passed.length > 20) throw new Error(`ArrowDown never reached ${admitted}; passed ${passed.join(" | ")}`);
      const before = (await focused()).text;
      await page.keyboard.press("ArrowDown");
      await expect
        .poll(async () => (await focused()).text, { timeout: 2_000 })
        .not.toBe(before)
        .catch(() => undefined);
      passed.push((await focused()).text);
    }
    await page.keyboard.press("Enter");
    await page.getByRole("listbox").waitFor({ state: "detached" });
    await eventually(() => page.locator("tbody tr td:nth-child(3)").allTextContents()).toEqual(
      expect.arrayContaining([expect.stringContaining(admitted)]),
    );
    await eventually(async () =>
      (await page.locator("tbody tr td:nth-child(3)").allTextContents()).every((status) => status.includes(admitted)),
    ).toBe(true);

    // A case the service can be asked about (one with a national ID) that has a row after it.
    const rows = await page
      .locator("tbody tr")
      .evaluateAll((found) =>
        found.map((row) => [...row.querySelectorAll("td")].map((cell) => cell.textContent ?? "")),
      );
    const chosen = rows.findIndex(
      ([rowName, rowNationalId], index) =>
        rowNationalId !== "N/A" && index + 1 < rows.length && rows.filter(([other]) => other === rowName).length === 1,
    );
    expect(chosen).toBeGreaterThanOrEqual(0);
    const [name, nationalId] = rows[chosen];
    const nextName = rows[chosen + 1][0];
    const editLabel = text(language, "er.patients.actions.edit", { name });
    const deleteLabel = text(language, "er.patients.actions.delete", { name });
    await tabTo(editLabel, (focus) => focus.label === editLabel);

    await page.keyboard.press("Enter");
    const editor = page.getByRole("dialog");
    await editor.locator("input[name=queueNumber]").waitFor();
    await tabTo("the queue number", (focus) => focus.name === "queueNumber" && focus.inDialog === "dialog");
    const queueNumber = language === "en" ? 41 : 42;
    await replaceText(String(queueNumber));
    await page.keyboard.press("Enter");
    await editor.waitFor({ state: "detached" });
    await eventually(async () => (await caseRecord(nationalId))?.queueNumber).toBe(queueNumber);
    await eventually(async () => (await focused()).label).toBe(editLabel);

    await page.keyboard.press("Tab");
    expect((await focused()).label).toBe(deleteLabel);
    await confirmDeletion(text(language, "er.patients.delete.confirm"));
    await eventually(() => caseRecord(nationalId)).toBeUndefined();
    // The row that took the deleted one's place has the focus, on its first action.
    await eventually(async () => (await focused()).label).toBe(
      text(language, "er.patients.actions.edit", { name: nextName }),
    );

    await signOut(language);
  });
});
