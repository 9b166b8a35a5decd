import { readdirSync, readFileSync } from "node:fs";
import { get } from "node:http";
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import {
  buildGallery,
  expectNoAxeViolations,
  galleryDist,
  openSite,
  ensureInterfaceBuilt,
  launchChromium,
  saveElementScreenshot,
  saveScreenshot,
  serveFolder,
  type BrowserSession,
  type StaticServer,
} from "./support";

const sections = ["type", "buttons", "fields", "tables", "tabs", "badges", "notifications", "screens"];

// The loading, error and not-found screens are whole pages, shown here side by side in frames: a main
// landmark inside the gallery's own, and more than one on the page, which only a demo page has. They
// are checked where the program shows them; the page-wide count of main landmarks sees them anyway.
const galleryAxeScope = {
  exclude: ["[data-testid=fallback-frame]", "[data-testid=boundary-frame]", "[data-testid=not-found-frame]"],
  skipRules: ["landmark-no-duplicate-main"],
};

let server: StaticServer;
let browser: BrowserSession;
let page: Page;

const box = (selector: string) =>
  page
    .locator(selector)
    .first()
    .evaluate((element) => {
      const rect = element.getBoundingClientRect();
      return { left: rect.left, right: rect.right, top: rect.top, bottom: rect.bottom, width: rect.width };
    });

const style = (selector: string, property: string) =>
  page
    .locator(selector)
    .first()
    .evaluate((element, name) => getComputedStyle(element).getPropertyValue(name), property);

async function fontsInUse() {
  return page.evaluate(async () => {
    await document.fonts.ready;
    const faces = [...document.fonts].filter((face) => face.family.replace(/"/g, "") === "Zain");
    return {
      loaded: faces
        .filter((face) => face.status === "loaded")
        .map((face) => face.weight)
        .sort(),
      declared: faces.map((face) => face.weight).sort(),
      arabic: document.fonts.check('700 16px "Zain"', "حالات"),
    };
  });
}

// A row's first child sits at the reading-start side: right in Arabic, left in English.
async function firstChildStartsAt(selector: string): Promise<"left" | "right"> {
  const [first, second] = await page
    .locator(selector)
    .first()
    .evaluate((row) => [...row.children].slice(0, 2).map((child) => child.getBoundingClientRect().left));
  return first < second ? "left" : "right";
}

// Lets the page run the work it has already queued (React's renders and effects) before a read.
async function settleScripts() {
  for (let round = 0; round < 2; round++) {
    await page.evaluate(
      () =>
        new Promise<void>((done) => {
          const channel = new MessageChannel();
          channel.port1.onmessage = () => done();
          channel.port2.postMessage(null);
        }),
    );
  }
}

beforeAll(async () => {
  // The gallery never calls the service, so it needs no fixed origin and can run beside other suites.
  server = await serveFolder(buildGallery(), 0);
  browser = await launchChromium({ width: 1280, height: 900 });
  page = browser.page;
});

afterAll(async () => {
  await browser?.close();
  await server?.close();
});

// Sent as written: a browser's address parser would tidy the dots away first.
function fetchRaw(url: string) {
  return new Promise<{ status?: number; contentType?: string; body: string }>((done, fail) => {
    get(url, (response) => {
      let body = "";
      response.setEncoding("utf8");
      response.on("data", (chunk) => (body += chunk));
      response.on("end", () =>
        done({ status: response.statusCode, contentType: response.headers["content-type"], body }),
      );
    }).on("error", fail);
  });
}

describe("the harness's static server", () => {
  it.each([
    ["/er/reports", "text/html"],
    ["/missing/picture.png", "text/html"],
    ["/..%2F..%2F..%2Fpackage.json", "text/html"],
    ["/tekrin.svg", "image/svg+xml"],
  ])("answers %s as %s", async (path, type) => {
    const { status, contentType, body } = await fetchRaw(`${server.url}${path}`);
    expect(status).toBe(200);
    expect(contentType).toContain(type);
    if (type === "text/html") expect(body).toContain('<div id="root">');
  });

  it("answers 503 until a site has its built folder, and refuses a folder that holds no page", async () => {
    const site = await openSite();
    try {
      expect((await fetchRaw(`${site.url}/`)).status).toBe(503);
      expect(() => site.serve(`${galleryDist}/assets`)).toThrow(/holds no index.html/);
      expect((await fetchRaw(`${site.url}/`)).status).toBe(503);
      site.serve(galleryDist);
      const page = await fetchRaw(`${site.url}/er/reports`);
      expect(page.status).toBe(200);
      expect(page.body).toContain('<div id="root">');
    } finally {
      await site.close();
    }
  });

  it("builds the gallery apart from the interface the desktop program packs", () => {
    const packed = ensureInterfaceBuilt();
    const html = readdirSync(packed, { recursive: true })
      .map(String)
      .filter((name) => name.endsWith(".html"));
    expect(html).toEqual(["index.html"]);
    expect(readFileSync(`${packed}/index.html`, "utf8")).not.toContain("kit gallery");
  });
});

describe("the kit gallery in Chromium", () => {
  it("starts in Arabic, right to left, drawn in Zain", async () => {
    const fontResponses: { url: string; type: string | null }[] = [];
    page.on("response", (response) => {
      if (response.url().endsWith(".ttf"))
        fontResponses.push({ url: response.url(), type: response.headers()["content-type"] });
    });
    await page.goto(`${server.url}/`);
    await page.getByTestId("gallery-header").waitFor();

    expect(
      await page.evaluate(() => [document.documentElement.lang, document.documentElement.dir, document.dir]),
    ).toEqual(["ar", "rtl", "rtl"]);
    await expect.poll(() => page.getByRole("button", { name: "English" }).count()).toBe(2);

    expect((await style("body", "font-family")).replace(/"/g, "")).toBe("Zain");
    for (const element of [
      "[data-testid=data-table-rows] td",
      "[data-testid=fields] input",
      "[data-testid=buttons] button",
    ]) {
      expect((await style(element, "font-family")).replace(/"/g, "")).toBe("Zain");
    }
    expect(await style("[data-testid=weights] .font-black", "font-weight")).toBe("900");
    // Every face the page draws with is one of ours, fetched from /assets/ as TrueType.
    const fonts = await fontsInUse();
    expect(fonts.declared).toEqual(["200", "300", "400", "700", "800", "900"]);
    expect(fonts.loaded).toEqual(["200", "300", "400", "700", "800", "900"]);
    expect(fonts.arabic).toBe(true);
    expect(fontResponses.length).toBeGreaterThanOrEqual(6);
    for (const response of fontResponses)
      expect(response.url).toMatch(/\/assets\/zain(200|300|400|700|800|900)-[\w-]+\.ttf$/);

    // The faces really draw: Zain's Arabic is narrower than the fall-back's.
    const widths = await page.evaluate(() => {
      const probe = document.createElement("span");
      probe.textContent = "غرفة الطوارئ Emergency room";
      probe.style.fontSize = "40px";
      document.body.append(probe);
      const zain = probe.getBoundingClientRect().width;
      probe.style.fontFamily = "serif";
      const serif = probe.getBoundingClientRect().width;
      probe.remove();
      return { zain, serif };
    });
    expect(Math.abs(widths.zain - widths.serif)).toBeGreaterThan(5);

    await expectNoAxeViolations(page, "the kit gallery in Arabic", galleryAxeScope);
    await saveScreenshot(page, "gallery-ar");
    for (const section of sections) await saveElementScreenshot(page.getByTestId(section), `gallery-ar-${section}`);
  });

  it("mirrors rows, tables, tabs and notice cards in Arabic", async () => {
    expect(await firstChildStartsAt("[data-testid=button-variants]")).toBe("right");
    expect(await firstChildStartsAt("[data-testid=tabs-list]")).toBe("right");
    // Arrow keys follow the reading direction: left moves on to the next tab in Arabic.
    const tabs = page.getByTestId("tabs-list").getByRole("tab");
    await tabs.first().focus();
    await page.keyboard.press("ArrowLeft");
    await expect.poll(() => tabs.nth(1).evaluate((tab) => tab === document.activeElement)).toBe(true);
    await page.keyboard.press("ArrowRight");
    await expect.poll(() => tabs.first().evaluate((tab) => tab === document.activeElement)).toBe(true);
    expect(await page.locator("[data-testid=data-table-rows] table").getAttribute("dir")).toBe("rtl");
    expect(await style("[data-testid=data-table-rows] th", "text-align")).toBe("right");
    expect(await style("[data-testid=data-table-rows] td", "text-align")).toBe("right");
    expect(await style("[data-testid=bare-table] th", "text-align")).toBe("left");

    // The dismiss button sits at the left end of its card in Arabic.
    const card = await box("[data-testid=toast-cards] [data-slot=toast-card]");
    const dismiss = await box("[data-testid=toast-cards] [data-slot=toast-card] button");
    expect(dismiss.left - card.left).toBeLessThan(card.right - dismiss.right);

    // Notices still stack at the bottom right of the window.
    await page.getByTestId("raise-error").click();
    const notice = page.getByText("Error: Request timed out (TIMEOUT)").last();
    await notice.waitFor();
    const viewport = page.viewportSize()!;
    const placed = await notice.evaluate((element) => element.closest("li")!.getBoundingClientRect().toJSON());
    expect(placed.right).toBeGreaterThan(viewport.width - 40);
    expect(placed.right).toBeLessThanOrEqual(viewport.width - 30);
    expect(placed.bottom).toBeGreaterThan(viewport.height - 200);
    expect((await notice.evaluate((element) => getComputedStyle(element).fontFamily)).replace(/"/g, "")).toBe("Zain");
    await saveScreenshot(page, "gallery-ar-notice", { fullPage: false });
  });

  it("shows the select list and the dialog in Arabic", async () => {
    await page.getByTestId("hospital-select").click();
    const list = page.getByRole("listbox");
    await list.waitFor();
    await list.evaluate((element) =>
      Promise.all(element.getAnimations({ subtree: true }).map((animation) => animation.finished)),
    );
    expect(await list.getAttribute("dir")).toBe("rtl");
    await saveScreenshot(page, "gallery-ar-select", { fullPage: false });
    await page.keyboard.press("Escape");

    await page.getByTestId("open-dialog").click();
    const dialog = page.getByRole("dialog");
    await dialog.waitFor();
    expect(await dialog.getAttribute("dir")).toBe("rtl");
    await dialog.evaluate((element) => Promise.all(element.getAnimations().map((animation) => animation.finished)));
    const close = await box("[role=dialog] button:has(.sr-only)");
    const frame = await box("[role=dialog]");
    expect(frame.right - close.right).toBeCloseTo(16, 0);
    await expectNoAxeViolations(page, "the kit gallery's dialog in Arabic", galleryAxeScope);
    await saveScreenshot(page, "gallery-ar-dialog", { fullPage: false });
    await page.keyboard.press("Escape");
    await dialog.waitFor({ state: "detached" });
  });

  it("catches a broken screen and draws it again on Try again", async () => {
    const frame = page.getByTestId("boundary-frame");
    await frame.getByTestId("break-screen").click();
    await frame.getByText("Something went wrong").waitFor();
    await frame.getByRole("button", { name: "Mend it" }).click();
    await frame.getByRole("button", { name: "Try again" }).click();
    await frame.getByText("The screen below the boundary draws normally.").waitFor();
  });

  it("switches to English, left to right, and remembers the choice", async () => {
    await page.getByRole("button", { name: "English" }).last().click();
    await page.waitForFunction(() => document.documentElement.dir === "ltr");
    expect(await page.evaluate(() => document.documentElement.lang)).toBe("en");
    expect(await firstChildStartsAt("[data-testid=button-variants]")).toBe("left");
    expect(await firstChildStartsAt("[data-testid=tabs-list]")).toBe("left");
    expect(await style("[data-testid=data-table-rows] th", "text-align")).toBe("left");
    await expect.poll(() => page.getByTestId("data-table-loading").getByText("Loading...").count()).toBe(1);
    await expect.poll(() => page.getByTestId("data-table-empty").getByText("No Results Found").count()).toBe(1);

    const card = await box("[data-testid=toast-cards] [data-slot=toast-card]");
    const dismiss = await box("[data-testid=toast-cards] [data-slot=toast-card] button");
    expect(card.right - dismiss.right).toBeLessThan(dismiss.left - card.left);

    await page.reload();
    await page.getByTestId("gallery-header").waitFor();
    expect(await page.evaluate(() => document.documentElement.dir)).toBe("ltr");
    expect((await fontsInUse()).loaded).toEqual(["200", "300", "400", "700", "800", "900"]);
    await expectNoAxeViolations(page, "the kit gallery in English", galleryAxeScope);
    await saveScreenshot(page, "gallery-en");
    for (const section of sections) await saveElementScreenshot(page.getByTestId(section), `gallery-en-${section}`);
  });

  it("keeps three notices in view, pauses them under the pointer and lets them expire after", async () => {
    await page.mouse.move(5, 5);
    // Notices of the earlier tests run out first, so the count below is of these five alone.
    await page.locator("[data-sonner-toast]").first().waitFor({ state: "detached", timeout: 15_000 });
    // The page's time moves only when the test moves it: a slow machine cannot run a notice out
    // before the pointer reaches the stack.
    await page.clock.install();
    for (let i = 0; i < 5; i++) await page.getByTestId("raise-default").click();
    const notices = page.locator("[data-sonner-toast]");
    // The stack adds each notice a tick after its click.
    await expect.poll(() => notices.count()).toBe(5);
    await expect.poll(() => page.locator("[data-sonner-toast][data-visible=true]").count()).toBe(3);

    const front = notices.last();
    const frontBox = (await front.boundingBox())!;
    await page.mouse.move(frontBox.x + frontBox.width / 2, frontBox.y + frontBox.height / 2);
    await page.locator("[data-sonner-toast][data-expanded=true]").first().waitFor();
    await settleScripts();
    await page.clock.runFor(10_000);
    await settleScripts();
    expect(await notices.count()).toBe(5);
    expect(await page.locator("[data-sonner-toast][data-removed=true]").count()).toBe(0);

    await page.mouse.move(5, 5);
    await expect
      .poll(async () => {
        await page.clock.runFor(500);
        return notices.count();
      })
      .toBe(0);
  });

  it("leaves no script errors behind", () => {
    const errors = browser.consoleMessages.filter(
      (line) =>
        line.startsWith("pageerror") ||
        (line.startsWith("error") && !line.includes("error boundary") && !line.includes("could not be drawn")),
    );
    expect(errors).toEqual([]);
  });
});
