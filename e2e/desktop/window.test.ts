import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { afterAll, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { ensureDisplay, stopDisplay } from "../support/display";
import { Driver, newProfile, xWindow, type DesktopProfile, type Session } from "./webdriver";

const GREET = `const done = arguments[arguments.length - 1];
window.__TEKRIN__.invoke("greet", arguments[0]).then((v) => done({ ok: v }), (e) => done({ error: e.message }));`;

const ROOT_CHILDREN = "return document.getElementById('root').childElementCount";

beforeAll(ensureDisplay);
afterAll(stopDisplay);

// A visible link at the top of the page, so a click lands on it.
async function addLink(session: Session, id: string, href: string, target = ""): Promise<void> {
  await session.execute(
    `const a = document.createElement("a");
     a.id = arguments[0]; a.href = arguments[1]; a.textContent = arguments[0]; a.style.display = "block";
     if (arguments[2]) a.target = arguments[2];
     document.body.prepend(a);`,
    id,
    href,
    target,
  );
}

// What the automation build handed to the opener, one address a line.
function openLog(profile: DesktopProfile): string[] {
  return existsSync(profile.openLog) ? readFileSync(profile.openLog, "utf8").split("\n").filter(Boolean) : [];
}

// One window serves the whole group: starting the program is most of a test's cost. Each test
// loads the interface afresh, so no page state carries over, and reads only its own opener lines.
describe("the desktop window", () => {
  let profile: DesktopProfile;
  let driver: Driver;
  let session: Session;
  let openedBefore = 0;

  const opened = () => openLog(profile).slice(openedBefore);
  const waitForOpened = (address: string) => session.waitFor<string>("return ''", () => opened().includes(address));

  beforeAll(async () => {
    profile = newProfile();
    driver = await Driver.start(profile);
    session = await driver.openWindow();
  });

  beforeEach(async () => {
    await session.navigate("tekrin://app/");
    await session.waitFor<number>(ROOT_CHILDREN, (n) => n > 0);
    openedBefore = openLog(profile).length;
  });

  afterAll(async () => {
    await session?.close().catch(() => undefined);
    await driver?.stop();
  });

  it("opens one window titled Tekrin at 950 x 650 that cannot shrink below 800 x 500", async () => {
    expect(await session.url()).toBe("tekrin://app/");
    expect(await session.rect()).toMatchObject({ width: 950, height: 650 });
    expect(xWindow("Tekrin")).toEqual({ width: 950, height: 650 });

    expect(await session.setRect({ width: 300, height: 200 })).toMatchObject({ width: 800, height: 500 });
    expect(xWindow("Tekrin")).toEqual({ width: 800, height: 500 });
    expect(await session.setRect({ width: 1200, height: 800 })).toMatchObject({ width: 1200, height: 800 });
  });

  it("takes a 30-character password typed fast on the sign-in screen whole, in order, while the drawing moves", async () => {
    const password = "Tq7!mZ#p2@Lx9$Rv4%Nb6^Kd8&Wf3*";
    expect(password).toHaveLength(30);
    await session.navigate("tekrin://app/login");
    await session.waitFor<boolean>("return !!document.querySelector('input[name=password]')", Boolean);
    const drawing = "return [...document.querySelectorAll('.sib-layer')].map((part) => part.style.transform).join(' ')";
    const before = await session.execute<string>(drawing);
    // Every value the field held, as the page saw it after each key.
    await session.execute(
      `const field = document.querySelector("input[name=password]");
       window.tekrinValues = [];
       field.addEventListener("input", () => window.tekrinValues.push(field.value));
       field.focus();`,
    );
    // One key after the other with no pause between them: faster than anyone types.
    await session.performActions([
      {
        type: "key",
        id: "keyboard",
        actions: [...password].flatMap((key) => [
          { type: "keyDown", value: key },
          { type: "keyUp", value: key },
        ]),
      },
    ]);
    const values = await session.waitFor<string[]>(
      "return window.tekrinValues",
      (seen) => seen.length >= password.length,
    );
    expect(values).toEqual([...password].map((_, i) => password.slice(0, i + 1)));
    expect(await session.execute<string>("return document.querySelector('input[name=password]').value")).toBe(password);
    // The drawing was in motion all along, not stopped to let the keys through.
    expect(before).toContain("rotate");
    await session.waitFor<string>(drawing, (now) => now !== before);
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
    // Clicks reach the host in order: once the last link is logged, the others were decided.
    await addLink(session, "last", "https://example.org/last", "_blank");
    await session.click("#last");
    await waitForOpened("https://example.org/last");

    expect(opened()).toEqual(["https://example.org/help", "https://example.org/last"]);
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
      {
        type: "key",
        id: "keyboard",
        actions: [
          { type: "keyDown", value: "\uE009" },
          { type: "pause", duration: 300 },
          { type: "keyUp", value: "\uE009" },
        ],
      },
      {
        type: "wheel",
        id: "wheel",
        actions: [{ type: "scroll", x: 200, y: 200, deltaX: 0, deltaY: -300, origin: "viewport" }],
      },
    ]);
    expect(await width()).toBe(before);
  });

  describe("links the window cannot show", () => {
    it("hands mail and telephone links without a target to the opener and keeps the interface", async () => {
      await addLink(session, "mail", "mailto:support@tekrin.app");
      await addLink(session, "phone", "tel:0112345678");
      await session.click("#mail");
      await session.click("#phone");
      await waitForOpened("tel:0112345678");

      expect(opened()).toEqual(["mailto:support@tekrin.app", "tel:0112345678"]);
      expect(await session.url()).toBe("tekrin://app/");
      expect(await session.execute<number>(ROOT_CHILDREN)).toBeGreaterThan(0);
    });

    it("refuses schemes it cannot show and opens none of them", async () => {
      const refused = {
        unknown: "x-tekrin-unknown:case/42",
        ftp: "ftp://example.org/file.txt",
        file: "file:///etc/hostname",
        // The link rule wants a word character after "tel:", so the opener refuses it too.
        phone: "tel:+966112345678",
      };
      for (const [id, href] of Object.entries(refused)) await addLink(session, id, href);
      for (const id of Object.keys(refused)) {
        await session.click(`#${id}`);
        expect(await session.url(), id).toBe("tekrin://app/");
      }
      await addLink(session, "last", "mailto:last@tekrin.app");
      await session.click("#last");
      await waitForOpened("mailto:last@tekrin.app");

      expect(opened()).toEqual(["mailto:last@tekrin.app"]);
      expect(await session.url()).toBe("tekrin://app/");
      expect(await session.execute<number>(ROOT_CHILDREN)).toBeGreaterThan(0);
    });

    it("opens the error screen's support link and leaves the error screen in place", async () => {
      // A render that fails for real: every form the next screen draws throws, so
      // the route's error boundary shows the error screen.
      await session.execute(`
      const create = document.createElement.bind(document);
      document.createElement = (tag, options) => {
        if (String(tag).toLowerCase() === "form") throw new Error("form drawing failed");
        return create(tag, options);
      };`);
      await session.click('a[href="/er/login"]');
      await session.waitFor<string>("return document.querySelector('[role=alert] h1')?.textContent ?? ''", (text) =>
        text.includes("Something went wrong"),
      );
      const link = await session.execute<{ href: string; target: string; rel: string }>(
        `const a = document.querySelector('[role=alert] a[href^="mailto:"]');
       return { href: a.href, target: a.target, rel: a.rel };`,
      );
      expect(link.target).toBe("_blank");
      expect(link.rel.split(" ")).toEqual(expect.arrayContaining(["noopener", "noreferrer"]));

      await session.click('[role=alert] a[href^="mailto:"]');
      await waitForOpened(link.href);
      await session.screenshot("desktop-error-screen.png");

      expect(opened()).toEqual([link.href]);
      expect(await session.url()).toBe("tekrin://app/er/login");
      expect(await session.execute<number>("return document.querySelectorAll('[role=alert]').length")).toBe(1);
    });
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
