import { spawnSync } from "node:child_process";
import { rmSync } from "node:fs";
import type { Page, Request, Route } from "playwright-core";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import {
  callService,
  expectNoAxeViolations,
  launchChromium,
  openSite,
  saveScreenshot,
  type BrowserSession,
  type SiteServer,
} from "./support";
import { buildInterfaceFor, startService, type RunningService } from "./support/service";

const ORGANIZATION = { userName: "demo-org", password: "demo-org-password" };
const EMERGENCY_ROOM = { userName: "er-central", password: "er-central-password" };
const WRONG_PASSWORD = "wrong-password-1";

let port: number;
let serviceUrl: string;
let service: RunningService | undefined;
let dist: string;
let server: SiteServer;
let browser: BrowserSession;
let page: Page;
const secrets = new Set([ORGANIZATION.password, EMERGENCY_ROOM.password, WRONG_PASSWORD]);
const serviceRequests: Request[] = [];
// Service requests sent and not yet answered.
const unanswered = new Set<Request>();

async function open(path: string) {
  await page.goto(`${server.url}${path}`);
}

function pathname() {
  return new URL(page.url()).pathname;
}

async function landsOn(path: string) {
  await page.waitForURL((url) => url.pathname === path);
}

async function restartService(options: string[] = []) {
  await service?.stop();
  service = await startService(port, ["--allow-origin", server.url, ...options]);
}

async function signIn(loginPath: string, credentials: { userName: string; password: string }) {
  await open(loginPath);
  await page.getByPlaceholder(/username|اسم المستخدم/i).fill(credentials.userName);
  await page.getByPlaceholder(/password|كلمة المرور/i).fill(credentials.password);
  await page.locator("form button[type=submit]").click();
}

function toasts() {
  return page.locator("[data-sonner-toast]");
}

async function box(locator: ReturnType<Page["locator"]>) {
  const rect = await locator.boundingBox();
  if (!rect) throw new Error("element not visible");
  return rect;
}

// Remembers every token the service hands out, so the console check can look for them.
function collectTokens(page: Page) {
  page.on("response", async (response) => {
    if (!response.url().startsWith(serviceUrl) || !/auth\/(login|refresh-token)$/.test(response.url())) return;
    try {
      const body = (await response.json()) as { data?: { accessToken?: string; refreshToken?: string } };
      for (const token of [body.data?.accessToken, body.data?.refreshToken]) if (token) secrets.add(token);
    } catch {
      // A refused sign-in carries no tokens.
    }
  });
  page.on("request", (request) => {
    if (!request.url().startsWith(serviceUrl) || request.method() === "OPTIONS") return;
    serviceRequests.push(request);
    unanswered.add(request);
  });
  page.on("requestfinished", (request) => unanswered.delete(request));
  page.on("requestfailed", (request) => unanswered.delete(request));
}

// Runs the access tokens out in the service's own database, as the end of their lifetime
// would, instead of waiting for a short lifetime to pass.
function expireAccessTokens() {
  const update = spawnSync(
    "sqlite3",
    ["-cmd", ".timeout 10000", service!.databasePath, "UPDATE tokens SET expires_at = 0 WHERE kind = 'access'"],
    { encoding: "utf8" },
  );
  if (update.status !== 0) throw new Error(`could not expire the access tokens: ${update.stderr}`);
}

function requestsSince(start: number) {
  return serviceRequests.slice(start).map((request) => `${request.method()} ${new URL(request.url()).pathname}`);
}

// Only what touches the session: the screens ask for their own data besides.
function sessionRequestsSince(start: number) {
  return requestsSince(start).filter((request) => /auth|login|logout|profile|refresh/.test(request));
}

// The screen has its data: every query it watches (one waiting for another's answer too) has its
// own answer, and no service request is open.
async function screenSettled() {
  const waiting = await page.evaluate(() =>
    (window as unknown as { queryClientOfPage(): QueryClientLike })
      .queryClientOfPage()
      .getQueryCache()
      .getAll()
      .filter((query) => query.getObserversCount() > 0)
      .filter((query) => query.state.status === "pending" || query.state.fetchStatus !== "idle")
      .map((query) => JSON.stringify(query.queryKey)),
  );
  return [...waiting, ...[...unanswered].map((request) => request.url())];
}

function storedSession() {
  return page.evaluate(() => JSON.parse(localStorage.getItem("auth-storage") ?? "{}").state ?? null);
}

// Nobody signed in, the interface in English, whatever the tests before left behind.
async function startSignedOut() {
  await open("/");
  await page.evaluate(() => {
    localStorage.removeItem("auth-storage");
    localStorage.setItem("tekrin-language", "en");
  });
}

// Holds every request to the service path until released, as a slow service would.
async function holdRequests(path: string) {
  const held: Route[] = [];
  const handler = (route: Route) => void held.push(route);
  await page.route(`${serviceUrl}${path}`, handler);
  return {
    held,
    async release() {
      for (const route of held) await route.continue();
      await page.unroute(`${serviceUrl}${path}`, handler);
    },
  };
}

// The interface keeps its query cache to itself; the tests reach it through React's own tree.
function exposeQueryClient() {
  type Fiber = { memoizedProps?: { client?: { getQueryCache?: unknown } }; child?: Fiber; sibling?: Fiber };
  (window as unknown as { queryClientOfPage: () => unknown }).queryClientOfPage = () => {
    const root = document.getElementById("root") as unknown as Record<string, Fiber>;
    const key = Object.keys(root).find((name) => name.startsWith("__reactContainer$"));
    const stack: (Fiber | undefined)[] = [key ? root[key] : undefined];
    while (stack.length > 0) {
      const fiber = stack.pop();
      if (!fiber) continue;
      const client = fiber.memoizedProps?.client;
      if (client && typeof client.getQueryCache === "function") return client;
      stack.push(fiber.child, fiber.sibling);
    }
    throw new Error("the page holds no query client");
  };
}

// Every navigation label and the sign-out entry on one line inside its row, at the window size given.
async function navigationLabelsSpilling(width: number, height: number) {
  await page.setViewportSize({ width, height });
  await page.evaluate(() => document.fonts.ready);
  return page.locator("aside nav a, aside button").evaluateAll((rows) =>
    rows
      .map((row) => {
        const label = row.querySelector("span:last-of-type") ?? row;
        const lines = label.getClientRects().length;
        const box = label.getBoundingClientRect();
        const frame = row.getBoundingClientRect();
        const inside = box.left >= frame.left && box.right <= frame.right && row.scrollWidth <= row.clientWidth;
        return { text: row.textContent, lines, inside };
      })
      .filter((row) => row.lines !== 1 || !row.inside),
  );
}

async function checkNavigationLabels(name: string) {
  for (const [language, toggle] of [
    ["en", "English"],
    ["ar", "عربي"],
  ] as const) {
    if ((await page.evaluate(() => document.documentElement.lang)) !== language) {
      await page.getByRole("button", { name: toggle }).click();
      await page.waitForFunction((code) => document.documentElement.lang === code, language);
    }
    for (const [width, height] of [
      [800, 500],
      [950, 650],
    ]) {
      await expect.poll(() => navigationLabelsSpilling(width, height)).toEqual([]);
      await saveScreenshot(page, `${name}-${language}-${width}x${height}`);
    }
  }
  await page.getByRole("button", { name: "English" }).click();
  await page.waitForFunction(() => document.documentElement.lang === "en");
  await page.setViewportSize({ width: 1280, height: 800 });
}

beforeAll(async () => {
  // Ports picked when bound, so the file can run beside others; restarts keep the service's port.
  server = await openSite();
  service = await startService(0, ["--allow-origin", server.url]);
  port = service.port;
  serviceUrl = service.url;
  dist = await buildInterfaceFor(serviceUrl);
  server.serve(dist);
  browser = await launchChromium({ width: 1280, height: 800 });
  page = browser.page;
  await page.addInitScript(exposeQueryClient);
  collectTokens(page);
});

afterEach(() => {
  const leaks = browser.consoleMessages.filter((message) => [...secrets].some((secret) => message.includes(secret)));
  expect(leaks).toEqual([]);
  expect(browser.consoleMessages.filter((message) => message.startsWith("pageerror"))).toEqual([]);
});

afterAll(async () => {
  await browser?.close();
  await server?.close();
  await service?.stop();
  if (dist) rmSync(dist, { recursive: true, force: true });
});

describe("sign-in screens in Chromium against the local service", () => {
  it("start in Arabic, mirror their corners with the language, and keep the language over a reload", async () => {
    await open("/");
    await page.getByRole("link", { name: "مسؤول مؤسسة" }).waitFor();
    expect(await page.evaluate(() => [document.documentElement.lang, document.documentElement.dir])).toEqual([
      "ar",
      "rtl",
    ]);
    const background = await page.evaluate(() => ({
      viewBox: document.querySelector("[data-testid=sign-in-background]")?.getAttribute("viewBox"),
      // Each shape in its own frame, which carries its group's sweep.
      shapes: [...document.querySelectorAll<HTMLElement>("[data-turn-from]")]
        .map((frame) => `${frame.dataset.group} ${frame.dataset.shape}`)
        .sort(),
    }));
    expect(background).toEqual({
      viewBox: "0 0 1600 900",
      shapes: [
        "group-1 circle",
        "group-1 half-disc",
        "group-1 triangle",
        "group-2 hexagon",
        "group-2 rhombus",
        "group-2 square",
      ],
    });
    await saveScreenshot(page, "auth-landing-ar");
    await expectNoAxeViolations(page, "the landing page in Arabic");

    await page.getByRole("link", { name: "مسؤول مؤسسة" }).click();
    await landsOn("/login");
    const width = page.viewportSize()!.width;
    const backAr = await box(page.getByRole("link", { name: "رجوع" }));
    const toggleAr = await box(page.getByRole("button", { name: "English" }));
    expect(backAr.x).toBeGreaterThan(width / 2);
    expect(toggleAr.x).toBeLessThan(width / 2);
    await saveScreenshot(page, "auth-login-ar");
    await expectNoAxeViolations(page, "the organization sign-in in Arabic");

    await page.getByRole("button", { name: "English" }).click();
    await page.getByRole("heading", { name: "Organization Login" }).waitFor();
    const backEn = await box(page.getByRole("link", { name: "Go Back" }));
    const toggleEn = await box(page.getByRole("button", { name: "عربي" }));
    expect(backEn.x).toBeLessThan(width / 2);
    expect(toggleEn.x).toBeGreaterThan(width / 2);
    expect(await page.evaluate(() => document.documentElement.dir)).toBe("ltr");
    await saveScreenshot(page, "auth-login-en");
    await expectNoAxeViolations(page, "the organization sign-in in English");

    await page.reload();
    await page.getByRole("heading", { name: "Organization Login" }).waitFor();
    await page.getByRole("link", { name: "Go Back" }).click();
    await landsOn("/");
    await page.getByRole("link", { name: "ER Administrator" }).waitFor();
    await saveScreenshot(page, "auth-landing-en");
    await expectNoAxeViolations(page, "the landing page in English");
  });

  it("show the validation messages and send nothing", async () => {
    const start = serviceRequests.length;
    await open("/login");
    await page.getByRole("button", { name: "Login" }).click();
    await page.getByText("Username must be at least 3 characters").waitFor();
    await page.getByText("Password must be at least 12 characters").waitFor();
    await page.getByPlaceholder("Enter your username").fill("abc");
    await page.getByText("Username must be at least 3 characters").waitFor({ state: "detached" });
    await page.getByPlaceholder("Enter your password").fill("11-chars-pw");
    await expect.poll(() => page.getByText("Password must be at least 12 characters").count()).toBe(1);
    await saveScreenshot(page, "auth-login-validation-en");
    await expectNoAxeViolations(page, "the organization sign-in with its field messages");
    expect(requestsSince(start)).toEqual([]);
  });

  it("explain a wrong organization password with the failure text and one notification", async () => {
    await signIn("/login", { userName: ORGANIZATION.userName, password: WRONG_PASSWORD });
    const text = `Request failed with status code 401 Unauthorized: POST ${serviceUrl}/api/organization/auth/login`;
    await page.getByRole("alert").filter({ hasText: text }).waitFor();
    await expect.poll(() => toasts().allTextContents()).toEqual([`Error: ${text} (AUTH_ERROR)`]);
    expect(await page.getByPlaceholder("Enter your username").inputValue()).toBe(ORGANIZATION.userName);
    expect(await page.getByPlaceholder("Enter your password").inputValue()).toBe("");
    expect(pathname()).toBe("/login");
  });

  it("explain a wrong emergency-room password in words and one notification", async () => {
    await open("/er/login");
    await page.getByRole("button", { name: "عربي" }).click();
    await page.getByRole("heading", { name: "تسجيل دخول غرفة الطوارئ" }).waitFor();
    await saveScreenshot(page, "auth-er-login-ar");
    await expectNoAxeViolations(page, "the emergency-room sign-in in Arabic");
    await page.getByRole("button", { name: "English" }).click();
    await signIn("/er/login", { userName: EMERGENCY_ROOM.userName, password: WRONG_PASSWORD });
    await page.getByRole("alert").filter({ hasText: "Invalid username or password" }).waitFor();
    await expect.poll(() => toasts().allTextContents()).toEqual(["Invalid username or password"]);
    await saveScreenshot(page, "auth-er-login-refused-en");
    await expectNoAxeViolations(page, "the refused emergency-room sign-in in English");
  });
});

describe("sessions in Chromium against the local service", () => {
  it("sign the demo organization in, survive a reload, keep the guards, and sign out", async () => {
    await signIn("/login", ORGANIZATION);
    await landsOn("/home");
    await page.getByText("Successfully logged in").waitFor();
    await expect.poll(() => page.getByRole("link", { name: "Home" }).getAttribute("aria-current")).toBe("page");
    await saveScreenshot(page, "auth-organization-home-en");

    const beforeReload = serviceRequests.length;
    await page.reload();
    await page.getByRole("navigation").waitFor();
    expect(pathname()).toBe("/home");
    // The home screen asks for its own data; the session itself is carried on without asking.
    expect(sessionRequestsSince(beforeReload)).toEqual([]);

    await open("/er/reports");
    await landsOn("/er/login");
    await open("/HOME/");
    await expect.poll(() => page.getByRole("link", { name: "Home" }).getAttribute("aria-current")).toBe("page");
    await open("/no-such-screen");
    await page.getByText("Page Not Found").waitFor();
    await expectNoAxeViolations(page, "the not-found page");

    await open("/er-rooms");
    await page.getByRole("button", { name: "عربي" }).click();
    await page.getByRole("link", { name: "غرف الطوارئ" }).waitFor();
    await expect
      .poll(async () => {
        const sidebar = await box(page.locator("aside"));
        return sidebar.x + sidebar.width;
      })
      .toBeCloseTo(page.viewportSize()!.width, 0);
    await saveScreenshot(page, "auth-organization-frame-ar");
    await expectNoAxeViolations(page, "the organization frame in Arabic");
    await page.getByRole("button", { name: "English" }).click();
    await expect.poll(async () => (await box(page.locator("aside"))).x).toBe(0);
    await checkNavigationLabels("auth-organization-frame");

    await page.getByRole("button", { name: "Logout" }).click();
    await landsOn("/");
    await page.getByRole("link", { name: "Organization" }).waitFor();
    await open("/home");
    await landsOn("/login");
    expect(await page.evaluate(() => JSON.parse(localStorage.getItem("auth-storage") ?? "{}").state)).toEqual({
      accessToken: null,
      refreshToken: null,
      organization: null,
      emergencyRoom: null,
      authType: null,
    });
  });

  it("sign er-central in to its reports, keep it off the organization screens, and sign out", async () => {
    await signIn("/er/login", EMERGENCY_ROOM);
    await landsOn("/er/reports");
    await expect.poll(() => page.getByRole("link", { name: "Reports" }).getAttribute("aria-current")).toBe("page");
    await page.getByRole("link", { name: "Patients" }).waitFor();
    expect(await page.getByRole("link", { name: "Emergency Rooms" }).count()).toBe(0);
    await saveScreenshot(page, "auth-emergency-room-reports-en");
    await page.getByRole("button", { name: "عربي" }).click();
    await page.getByRole("link", { name: "الأطباء" }).waitFor();
    await saveScreenshot(page, "auth-emergency-room-reports-ar");
    await expectNoAxeViolations(page, "the emergency-room frame in Arabic");
    await page.getByRole("button", { name: "English" }).click();
    await page.getByRole("link", { name: "Physicians" }).waitFor();
    await checkNavigationLabels("auth-emergency-room-frame");

    await open("/er-rooms");
    await landsOn("/login");
    await open("/");
    await landsOn("/er/reports");

    await page.getByRole("button", { name: "Logout" }).click();
    await landsOn("/");
    await open("/er/physicians");
    await landsOn("/er/login");
  });

  it("refresh an expired access token and repeat the call without the user noticing", async () => {
    await restartService();
    await signIn("/login", ORGANIZATION);
    await landsOn("/home");
    await page.getByRole("navigation").waitFor();
    // The screen's own calls went out with the fresh token; only the next one meets the expired one.
    await expect.poll(screenSettled, { timeout: 15_000 }).toEqual([]);
    expireAccessTokens();
    const start = serviceRequests.length;
    const answers: number[] = [];
    const track = (response: import("playwright-core").Response) => {
      if (response.url().startsWith(serviceUrl) && response.request().method() !== "OPTIONS")
        answers.push(response.status());
    };
    page.on("response", track);
    await page.getByRole("button", { name: "Logout" }).click();
    await landsOn("/");
    await expect.poll(() => answers.length).toBe(3);
    page.off("response", track);
    expect(requestsSince(start)).toEqual([
      "POST /api/organization/logout",
      "POST /api/organization/auth/refresh-token",
      "POST /api/organization/logout",
    ]);
    expect(answers).toEqual([401, 200, 200]);
    const [first, , repeat] = serviceRequests.slice(start);
    expect(repeat.headers().authorization).not.toBe(first.headers().authorization);
    expect(await page.locator("[data-sonner-toast][data-type=error], [data-variant=error]").count()).toBe(0);
  });

  it("tell the user in words when the service is stopped, and stay on the screen", async () => {
    await restartService();
    await signIn("/login", ORGANIZATION);
    await landsOn("/home");
    await service!.stop();
    service = undefined;

    await page.getByRole("button", { name: "Logout" }).click();
    await landsOn("/");

    await signIn("/login", ORGANIZATION);
    await page.getByRole("alert").filter({ hasText: "Failed to fetch" }).waitFor();
    await expect.poll(() => toasts().allTextContents()).toEqual(["Error: Failed to fetch (AUTH_ERROR)"]);
    expect(pathname()).toBe("/login");
    expect(await page.getByPlaceholder("Enter your username").inputValue()).toBe(ORGANIZATION.userName);
    await saveScreenshot(page, "auth-service-stopped-en");
  });
});

// The service ends the session itself, as a sign-out in another window would: the page still
// holds the tokens, and only its next call learns that they are no good.
async function endSessionAtService(area: "organization" | "emergency-room") {
  const { accessToken } = await storedSession();
  const answer = await callService(serviceUrl, "POST", `/api/${area}/logout`, { token: accessToken });
  expect(answer.status).toBe(200);
}

describe("a session that the service ends while a screen is open", () => {
  it("takes an emergency room from its physicians to its sign-in page at the screen's next call", async () => {
    await restartService();
    await startSignedOut();
    await signIn("/er/login", EMERGENCY_ROOM);
    await landsOn("/er/reports");
    await page.getByRole("link", { name: "Physicians" }).click();
    await landsOn("/er/physicians");
    await page.getByRole("search").getByRole("textbox").waitFor();
    await expect.poll(screenSettled).toEqual([]);

    await endSessionAtService("emergency-room");
    await page.getByRole("search").getByRole("textbox").fill("a");
    await landsOn("/er/login");
    await page.getByRole("heading", { name: "Emergency Room Login" }).waitFor();
    expect(await storedSession()).toEqual({
      accessToken: null,
      refreshToken: null,
      organization: null,
      emergencyRoom: null,
      authType: null,
    });
    await expect
      .poll(() =>
        page.evaluate(
          () =>
            (window as unknown as { queryClientOfPage(): QueryClientLike }).queryClientOfPage().getQueryCache().getAll()
              .length,
        ),
      )
      .toBe(0);
    await saveScreenshot(page, "auth-session-ended-er-physicians-en");
  });

  it("takes an organization from its reports to its sign-in page, in Arabic, at the screen's next call", async () => {
    await restartService();
    await startSignedOut();
    await signIn("/login", ORGANIZATION);
    await landsOn("/home");
    await page.getByRole("link", { name: "Reports" }).click();
    await landsOn("/reports");
    await expect.poll(screenSettled).toEqual([]);

    await endSessionAtService("organization");
    // The reports are asked for anew in the other language.
    await page.getByRole("button", { name: "عربي" }).click();
    await landsOn("/login");
    await page.getByRole("heading", { name: "تسجيل دخول المؤسسة" }).waitFor();
    expect((await storedSession()).accessToken).toBeNull();
    await saveScreenshot(page, "auth-session-ended-organization-reports-ar");
    await page.getByRole("button", { name: "English" }).click();
    await page.getByRole("heading", { name: "Organization Login" }).waitFor();
  });
});

describe("both roles in one window against the local service", () => {
  it.each([
    [
      "an organization is signed in and an emergency-room password is wrong",
      "/login",
      ORGANIZATION,
      "/er/login",
      EMERGENCY_ROOM,
      "/home",
    ],
    [
      "an emergency room is signed in and an organization password is wrong",
      "/er/login",
      EMERGENCY_ROOM,
      "/login",
      ORGANIZATION,
      "/er/reports",
    ],
  ])("when %s, the signed-in account stays signed in", async (_name, firstLogin, first, secondLogin, second, home) => {
    await restartService();
    await startSignedOut();
    await signIn(firstLogin, first);
    await landsOn(home);
    const before = await storedSession();
    const start = serviceRequests.length;

    await signIn(secondLogin, { userName: second.userName, password: WRONG_PASSWORD });
    await page.getByRole("alert").waitFor();
    const area = secondLogin === "/login" ? "/api/organization" : "/api/emergency-room";
    expect(sessionRequestsSince(start)).toEqual([`POST ${area}/auth/login`]);
    expect(await storedSession()).toEqual(before);

    await open("/");
    await landsOn(home);
    await page.getByRole("navigation").waitFor();
  });

  it("never keeps an organization's cached hospitals for the emergency room signed in after it", async () => {
    await startSignedOut();
    await signIn("/login", ORGANIZATION);
    await landsOn("/home");
    await page.getByRole("navigation").waitFor();
    const organizationHospitals = await page.evaluate(async (url) => {
      const client = (window as unknown as { queryClientOfPage(): QueryClientLike }).queryClientOfPage();
      const token = JSON.parse(localStorage.getItem("auth-storage") ?? "{}").state.accessToken;
      return client.fetchQuery({
        queryKey: ["hospitals-list"],
        queryFn: async () =>
          (
            await (
              await fetch(`${url}/api/organization/hospitals/names`, { headers: { Authorization: `Bearer ${token}` } })
            ).json()
          ).data,
      });
    }, serviceUrl);
    expect(Array.isArray(organizationHospitals) && organizationHospitals.length).toBeGreaterThan(0);

    // Moves inside the page, as the route watch does: loading the address anew would start with an
    // empty cache and prove nothing.
    await page.evaluate(() => {
      history.pushState(null, "", "/er/login");
      dispatchEvent(new PopStateEvent("popstate"));
    });
    await page.getByRole("heading", { name: "Emergency Room Login" }).waitFor();
    await page.getByPlaceholder("Enter your username").fill(EMERGENCY_ROOM.userName);
    await page.getByPlaceholder("Enter your password").fill(EMERGENCY_ROOM.password);
    await page.getByRole("button", { name: "Login" }).click();
    await landsOn("/er/reports");

    const start = serviceRequests.length;
    const cached = await page.evaluate(async (url) => {
      const client = (window as unknown as { queryClientOfPage(): QueryClientLike }).queryClientOfPage();
      const before = client.getQueryData(["hospitals-list"]);
      const token = JSON.parse(localStorage.getItem("auth-storage") ?? "{}").state.accessToken;
      const read = await client.fetchQuery({
        queryKey: ["hospitals-list"],
        queryFn: async () =>
          (
            await (
              await fetch(`${url}/api/emergency-room/hospitals`, { headers: { Authorization: `Bearer ${token}` } })
            ).json()
          ).data,
        staleTime: 300_000,
      });
      return { before: before ?? null, read };
    }, serviceUrl);
    expect(cached.before).toBeNull();
    // The reports screen asks for its own data meanwhile; of the hospitals, only the room's were asked for.
    expect(requestsSince(start).filter((request) => request.includes("hospitals"))).toEqual([
      "GET /api/emergency-room/hospitals",
    ]);
    expect(Array.isArray(cached.read)).toBe(true);
  });

  it("keep the sign-in card drawn while a slow service answers, and sign out at once while it is slow", async () => {
    await startSignedOut();
    await open("/login");
    await page.getByRole("heading", { name: "Organization Login" }).waitFor();
    const signingIn = await holdRequests("/api/organization/auth/login");
    await page.getByPlaceholder("Enter your username").fill(ORGANIZATION.userName);
    await page.getByPlaceholder("Enter your password").fill(ORGANIZATION.password);
    await page.getByRole("button", { name: "Login" }).click();
    await expect.poll(() => signingIn.held.length).toBe(1);
    const button = page.getByRole("button", { name: "Logging in..." });
    await button.waitFor();
    expect(await button.isDisabled()).toBe(true);
    expect(await page.getByPlaceholder("Enter your username").isDisabled()).toBe(true);
    expect(await page.getByPlaceholder("Enter your password").isDisabled()).toBe(true);
    expect(await page.getByRole("heading", { name: "Organization Login" }).isVisible()).toBe(true);
    expect(await page.getByRole("status").count()).toBe(0);
    await saveScreenshot(page, "auth-login-slow-service-en");
    await signingIn.release();
    await landsOn("/home");

    const signingOut = await holdRequests("/api/organization/logout");
    await page.getByRole("button", { name: "Logout" }).click();
    await landsOn("/");
    await page.getByRole("link", { name: "Organization" }).waitFor();
    await expect.poll(() => signingOut.held.length).toBe(1);
    expect(await storedSession()).toEqual({
      accessToken: null,
      refreshToken: null,
      organization: null,
      emergencyRoom: null,
      authType: null,
    });
    expect((await signingOut.held[0].request().allHeaders()).authorization).toMatch(/^Bearer \S+/);
    await signingOut.release();
  });
});

interface QueryClientLike {
  getQueryCache(): {
    getAll(): {
      queryKey: unknown[];
      state: { status: string; fetchStatus: string };
      getObserversCount(): number;
    }[];
  };
  getQueryData(key: unknown[]): unknown;
  fetchQuery(options: { queryKey: unknown[]; queryFn: () => Promise<unknown>; staleTime?: number }): Promise<unknown>;
}
