import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { Driver, ensureDisplay, newProfile, stopDisplay, xWindow, type DesktopProfile, type Session } from "./webdriver";

const GREET = `const done = arguments[arguments.length - 1];
window.__TEKRIN__.invoke("greet", arguments[0]).then((v) => done({ ok: v }), (e) => done({ error: e.message }));`;

beforeAll(ensureDisplay);
afterAll(stopDisplay);

describe("the desktop window", () => {
  let profile: DesktopProfile;
  let driver: Driver;
  let session: Session;

  beforeEach(async () => {
    profile = newProfile();
    driver = await Driver.start(profile);
    session = await driver.openWindow();
    await session.waitFor<number>("return document.getElementById('root').childElementCount", (n) => n > 0);
  });

  afterEach(async () => {
    await session.close().catch(() => undefined);
    await driver.stop();
  });

  it("opens one window titled Tekrin at 950 x 650 that cannot shrink below 800 x 500", async () => {
    expect(await session.url()).toBe("tekrin://app/");
    expect(await session.rect()).toMatchObject({ width: 950, height: 650 });
    expect(xWindow("Tekrin")).toEqual({ width: 950, height: 650 });

    expect(await session.setRect({ width: 300, height: 200 })).toMatchObject({ width: 800, height: 500 });
    expect(xWindow("Tekrin")).toEqual({ width: 800, height: 500 });
    expect(await session.setRect({ width: 1200, height: 800 })).toMatchObject({ width: 1200, height: 800 });
  });

  it("renders the page from the embedded table with its script, style sheet and icon", async () => {
    const page = await session.execute<{ title: string; lang: string; background: string; icon: string }>(
      `return {
        title: document.title,
        lang: document.documentElement.lang,
        background: getComputedStyle(document.body).backgroundColor,
        icon: document.querySelector('link[rel="icon"]').href,
      }`,
    );
    expect(page.title).toBe("Tekrin Desktop App");
    expect(page.background).not.toBe("rgba(0, 0, 0, 0)");
    const icon = await session.executeAsync<{ status: number; type: string }>(
      `const done = arguments[arguments.length - 1];
       fetch(arguments[0]).then((r) => done({ status: r.status, type: r.headers.get("content-type") }));`,
      page.icon,
    );
    expect(icon).toEqual({ status: 200, type: "image/svg+xml" });
    const unknown = await session.executeAsync<{ status: number; type: string; text: string }>(
      `const done = arguments[arguments.length - 1];
       fetch("/er/reports/").then(async (r) => done({ status: r.status, type: r.headers.get("content-type"), text: await r.text() }));`,
    );
    expect(unknown.type).toBe("text/html");
    expect(unknown.text).toContain('<div id="root">');
    await session.screenshot("desktop-window.png");
  });

  it("answers greet through the command channel and rejects a bad name", async () => {
    expect(await session.executeAsync(GREET, { name: "Salma" })).toEqual({
      ok: "Hello, Salma! This greeting comes from the Tekrin desktop host.",
    });
    for (const args of [{}, { name: 42 }]) {
      const answer = await session.executeAsync<{ error?: string }>(GREET, args);
      expect(answer.error).toMatch(/name/);
      expect(answer.error).toMatch(/greet/);
    }
    const other = await session.executeAsync<{ error?: string }>(
      `const done = arguments[arguments.length - 1];
       window.__TEKRIN__.invoke("open", { path: "https://example.org" }).then(() => done({}), (e) => done({ error: e.message }));`,
    );
    expect(other.error).toBeTruthy();
  });

  it("hands target=_blank web links to the host and leaves other links to the page", async () => {
    await session.execute(`
      window.__seen = [];
      window.addEventListener("click", (e) => {
        const a = e.target.closest("a");
        window.__seen.push({ href: a && a.getAttribute("href"), prevented: e.defaultPrevented });
        e.preventDefault();  // keep the test page in place
      });
      const links = {
        web: ["https://example.org/help", "_blank"],
        mail: ["mailto:support@tekrin.app", ""],
        script: ["javascript:void(0)", "_blank"],
        bare: ["https://", "_blank"],
      };
      for (const [id, [href, target]] of Object.entries(links)) {
        const a = document.createElement("a");
        a.id = id; a.href = href; a.textContent = id; a.style.display = "block";
        if (target) a.target = target;
        const span = document.createElement("span"); span.textContent = " (inner)"; a.append(span);
        document.body.prepend(a);
      }`);
    await session.click("#web span");
    await session.click("#mail");
    await session.click("#script");
    await session.click("#bare");
    await session.waitFor<string>("return 'x'", () => readFileSync(profile.openLog, "utf8").length > 0);
    await new Promise((r) => setTimeout(r, 300));

    expect(readFileSync(profile.openLog, "utf8").trim().split("\n")).toEqual(["https://example.org/help"]);
    const seen = await session.execute<{ href: string; prevented: boolean }[]>("return window.__seen");
    // The intercepted link never reaches the page's own listeners.
    expect(seen).toEqual([
      { href: "mailto:support@tekrin.app", prevented: false },
      { href: "javascript:void(0)", prevented: false },
    ]);
    expect(await session.url()).toBe("tekrin://app/");
  });

  it("does not zoom on Ctrl with plus, minus or the wheel", async () => {
    const width = () => session.execute<number>("return window.innerWidth");
    const before = await width();
    const ctrlKey = (key: string) => ({
      type: "key",
      id: "keyboard",
      actions: [
        { type: "keyDown", value: "\uE009" },
        { type: "keyDown", value: key },
        { type: "keyUp", value: key },
        { type: "keyUp", value: "\uE009" },
      ],
    });
    await session.performActions([ctrlKey("+")]);
    await session.performActions([ctrlKey("=")]);
    expect(await width()).toBe(before);
    await session.performActions([ctrlKey("-")]);
    expect(await width()).toBe(before);
    await session.performActions([
      { type: "key", id: "keyboard", actions: [{ type: "keyDown", value: "\uE009" }, { type: "pause", duration: 300 }, { type: "keyUp", value: "\uE009" }] },
      { type: "wheel", id: "wheel", actions: [{ type: "scroll", x: 200, y: 200, deltaX: 0, deltaY: -300, origin: "viewport" }] },
    ]);
    expect(await width()).toBe(before);
  });
});

describe("the desktop profile", () => {
  it("keeps local storage from one run to the next", async () => {
    const profile = newProfile();
    const value = `kept-${Date.now()}`;
    const driver = await Driver.start(profile);
    try {
      const first = await driver.openWindow();
      await first.execute("localStorage.setItem('tekrin-probe', arguments[0])", value);
      await first.close();
      const second = await driver.openWindow();
      expect(await second.execute("return localStorage.getItem('tekrin-probe')")).toBe(value);
      await second.close();
      expect(existsSync(join(profile.dataHome, "com.tekrin-desktop.app"))).toBe(true);
    } finally {
      await driver.stop();
    }
  });
});
