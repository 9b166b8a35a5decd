import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { ensureInterfaceBuilt, launchChromium, openSite, type BrowserSession, type SiteServer } from "./support";

// The sign-in screen needs no service to be drawn, so these checks start none.
let server: SiteServer;
let browser: BrowserSession;
let page: Page;

async function openSignIn(language: "en" | "ar") {
  await page.goto(`${server.url}/login`);
  await page.evaluate((lang) => localStorage.setItem("tekrin-language", lang), language);
  await page.reload();
  await page.waitForFunction((dir) => document.documentElement.dir === dir, language === "ar" ? "rtl" : "ltr");
  await page.getByTestId("sign-in-drawing").waitFor();
}

// Where every moving piece of the drawing is now: each layer's transform and each gradient's turn.
function drawingNow() {
  return page.evaluate(() => {
    const layers = [...document.querySelectorAll(".sib-layer")].map((layer) => getComputedStyle(layer).transform);
    const gradients = [...document.querySelectorAll("linearGradient")].map((gradient) => {
      const turns = (gradient as SVGLinearGradientElement).gradientTransform.animVal;
      return [...Array(turns.numberOfItems).keys()]
        .map((index) => turns.getItem(index).matrix)
        .map((m) => [m.a, m.b, m.c, m.d, m.e, m.f].map((n) => n.toFixed(4)).join(","))
        .join(" ");
    });
    return { layers, gradients };
  });
}

// Lets the page paint this many frames: the condition the comparison waits on.
function framesPainted(count: number) {
  return page.evaluate(
    (wanted) =>
      new Promise<void>((done) => {
        let seen = 0;
        const next = () => (++seen >= wanted ? done() : requestAnimationFrame(next));
        requestAnimationFrame(next);
      }),
    count,
  );
}

// What still moves: running style-sheet animations, and the drawing's parts the page has moved
// away from where they are drawn (shapes and the turns of their gradients).
function movingParts() {
  return page.evaluate(
    () =>
      document.getAnimations().filter((animation) => animation.playState === "running").length +
      [...document.querySelectorAll<HTMLElement>(".sib-layer")].filter((part) => part.style.transform !== "").length +
      document.querySelectorAll("linearGradient[gradientTransform]").length,
  );
}

beforeAll(async () => {
  server = await openSite();
  server.serve(ensureInterfaceBuilt());
  browser = await launchChromium();
  page = browser.page;
});

afterAll(async () => {
  await browser?.close();
  await server?.close();
});

describe("the sign-in drawing and reduced motion", () => {
  it("keeps moving when the system asks nothing", async () => {
    await page.emulateMedia({ reducedMotion: "no-preference" });
    await openSignIn("en");
    const first = await drawingNow();
    expect(first.layers.length).toBeGreaterThan(0);
    await expect.poll(drawingNow).not.toEqual(first);
    expect(await movingParts()).toBeGreaterThan(0);
  });

  it.each(["en", "ar"] as const)("draws one still frame when reduced motion is asked (%s)", async (language) => {
    await page.emulateMedia({ reducedMotion: "reduce" });
    await openSignIn(language);
    const first = await drawingNow();
    expect(first.layers.every((transform) => transform === "none")).toBe(true);
    await framesPainted(30);
    expect(await drawingNow()).toEqual(first);
    expect(await movingParts()).toBe(0);
  });

  it("stops at once when the setting changes while the screen is open", async () => {
    await page.emulateMedia({ reducedMotion: "no-preference" });
    await openSignIn("en");
    await page.emulateMedia({ reducedMotion: "reduce" });
    await expect.poll(movingParts).toBe(0);
    const still = await drawingNow();
    await framesPainted(30);
    expect(await drawingNow()).toEqual(still);
  });
});

describe("one focus ring", () => {
  // The ring as drawn: outline and the halo under it, the only parts of the look that mark focus.
  function focusedRing() {
    return page.evaluate(() => {
      const focused = document.activeElement as HTMLElement;
      const style = getComputedStyle(focused);
      return {
        what: `${focused.tagName.toLowerCase()}${focused.getAttribute("type") ? `[${focused.getAttribute("type")}]` : ""}`,
        focusVisible: focused.matches(":focus-visible"),
        ring: [style.outlineStyle, style.outlineWidth, style.outlineColor, style.outlineOffset, style.boxShadow].join(
          " | ",
        ),
      };
    });
  }

  const ring = "solid | 2px | rgb(33, 95, 120) | 2px | rgb(255, 255, 255) 0px 0px 0px 2px";

  // A control's colours may ease in, so each ring is read once it has settled.
  async function tabTo(key: "Tab" | "Shift+Tab") {
    await page.keyboard.press(key);
    await expect.poll(async () => (await focusedRing()).ring).toBe(ring);
    return focusedRing();
  }

  it.each(["en", "ar"] as const)("is the same dark ring with a white halo on every control (%s)", async (language) => {
    await page.emulateMedia({ reducedMotion: "no-preference" });
    await openSignIn(language);
    const seen: Awaited<ReturnType<typeof focusedRing>>[] = [];
    // The back link, the language switch, both fields and the coloured sign-in button.
    for (let step = 0; step < 5; step++) seen.push(await tabTo("Tab"));
    expect(seen.map((control) => control.what)).toEqual(["a", "button", "input", "input[password]", "button[submit]"]);
    for (const control of seen) expect(control.focusVisible, control.what).toBe(true);
    // Backwards too: the ring follows focus the other way.
    expect(await tabTo("Shift+Tab")).toEqual(seen[3]);
  });
});
