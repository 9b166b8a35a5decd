import type { Page } from "playwright-core";
import type { BrowserSession } from "./browser";

/**
 * Records the text of every notice each page of the session shows, from the start of each page:
 * a notice lives four seconds, and on a loaded machine the first of a series can be gone before
 * the last one comes.
 */
export async function keepToastLog(session: BrowserSession): Promise<void> {
  await session.context.addInitScript(() => {
    const log: string[] = [];
    (window as unknown as { toastLog: string[] }).toastLog = log;
    new MutationObserver((records) => {
      for (const record of records) {
        for (const node of record.addedNodes) {
          if (!(node instanceof Element)) continue;
          const added = node.matches("[data-sonner-toast]")
            ? [node]
            : [...node.querySelectorAll("[data-sonner-toast]")];
          for (const toast of added) log.push(toast.textContent ?? "");
        }
      }
    }).observe(document, { childList: true, subtree: true });
  });
}

/** Every notice the page has shown since it loaded, also those that timed out already. */
export function toastLog(page: Page): Promise<string[]> {
  return page.evaluate(() => [...((window as unknown as { toastLog?: string[] }).toastLog ?? [])]);
}
