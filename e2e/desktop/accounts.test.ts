import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { ensureDisplay, stopDisplay } from "../support/display";
import { DEFAULT_SERVICE_PORT as SERVICE_PORT } from "../support/ports";
import { startService } from "../support/service";
import { Driver, newProfile, type Session } from "./webdriver";

beforeAll(ensureDisplay);
afterAll(stopDisplay);

const pathname = "return location.pathname";
const fields = `return [...document.querySelectorAll('[role=dialog] input[type=number]')].map((input) => input.value)`;
const clickButtonNamed = (name: string) =>
  `const button = [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === ${JSON.stringify(name)});
   if (button) button.click();
   return Boolean(button);`;

async function pointerClick(session: Session, x: number, y: number): Promise<void> {
  await session.performActions([
    {
      type: "pointer",
      id: "mouse",
      parameters: { pointerType: "mouse" },
      actions: [
        { type: "pointerMove", x: Math.round(x), y: Math.round(y), origin: "viewport" },
        { type: "pointerDown", button: 0 },
        { type: "pointerUp", button: 0 },
      ],
    },
  ]);
}

// The map is the one part of the account forms that loads on demand and draws outside React:
// the window must fetch its code and style from the app scheme and pass a real click through.
describe("the account dialog in the desktop window", () => {
  it("draws the map picker with its pin, and a click on the map writes both coordinates", async () => {
    const driver = await Driver.start(newProfile());
    try {
      const service = await startService(SERVICE_PORT);
      try {
        const session = await driver.openWindow();
        await session.navigate("tekrin://app/login");
        await session.waitFor<number>(
          "return document.querySelectorAll('input[name=userName]').length",
          (n) => n === 1,
        );
        await session.type("input[name=userName]", "demo-org");
        await session.type("input[name=password]", "demo-org-password");
        await session.click("form button[type=submit]");
        await session.waitFor<string>(pathname, (p) => p === "/home");
        await session.navigate("tekrin://app/er-rooms");
        // The window opens in Arabic, as a first start does.
        await session.waitFor<boolean>(clickButtonNamed("إنشاء غرفة طوارئ"), (found) => found);

        await session.waitFor<number>(
          "return document.querySelectorAll('[role=dialog] .leaflet-container .custom-marker-icon').length",
          (n) => n === 1,
        );
        expect(await session.execute<string[]>(fields)).toEqual(["24.7136", "46.6753"]);
        // Leaflet's style sheet reached the window: without it the container has no hidden overflow.
        expect(
          await session.execute<string>(
            "return getComputedStyle(document.querySelector('[role=dialog] .leaflet-container')).overflow",
          ),
        ).toBe("hidden");

        const map = await session.execute<{ left: number; top: number; width: number; height: number }>(
          "const r = document.querySelector('[role=dialog] .leaflet-container').getBoundingClientRect(); return { left: r.left, top: r.top, width: r.width, height: r.height };",
        );
        // A quarter in from the top left: away from the pin in the middle and the zoom buttons.
        await pointerClick(session, map.left + map.width * 0.3, map.top + map.height * 0.3);
        const moved = await session.waitFor<string[]>(fields, (values) => values[0] !== "24.7136");
        expect(Number(moved[0])).toBeGreaterThan(24.7136);
        expect(Number(moved[1])).toBeLessThan(46.6753);
        await session.screenshot("desktop-account-map.png");
        await session.close();
      } finally {
        await service.stop();
      }
    } finally {
      await driver.stop();
    }
  });
});
