import { chromium } from "playwright-core";

/** Debian's headless Chromium, as the end-to-end flows run it, never a downloaded browser. */
export function launchChromium() {
  return chromium.launch({
    executablePath: "/usr/bin/chromium-headless-shell",
    args: ["--no-sandbox", "--disable-gpu"],
  });
}
