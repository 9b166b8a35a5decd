import { mkdirSync } from "node:fs";
import { join } from "node:path";
import type { Locator, Page } from "playwright-core";
import { screenshotDir } from "./paths";

/** Saves the page as build/screenshots/<name>.png and returns the path. */
export async function saveScreenshot(page: Page, name: string, options: { fullPage?: boolean } = {}): Promise<string> {
  mkdirSync(screenshotDir, { recursive: true });
  const path = join(screenshotDir, `${name}.png`);
  await page.screenshot({ path, fullPage: options.fullPage ?? true, animations: "disabled" });
  return path;
}

/** Saves one element (a gallery section, say) as build/screenshots/<name>.png. */
export async function saveElementScreenshot(element: Locator, name: string): Promise<string> {
  mkdirSync(screenshotDir, { recursive: true });
  const path = join(screenshotDir, `${name}.png`);
  await element.screenshot({ path, animations: "disabled" });
  return path;
}
