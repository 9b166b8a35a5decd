import { rmSync } from "node:fs";
import type { Page, Request } from "playwright-core";
import { expect } from "vitest";
import { launchChromium, type BrowserSession } from "./browser";
import { buildInterfaceFor, startService, type RunningService } from "./service";
import { openSite, type SiteServer } from "./staticServer";

/** A local service of its own, the interface pointed at it, and a Chromium page that stays on this machine. */
export interface FlowSite {
  serviceUrl: string;
  /** Where the interface is served. */
  siteUrl: string;
  service: RunningService;
  browser: BrowserSession;
  page: Page;
  /** The query strings of every GET the page's screens sent to this path, in order (not the arrivals watch's). */
  listRequests: string[];
  close(): Promise<void>;
}

/** The one request of the emergency room's arrivals watch, sent behind every screen, hidden or not. */
export const ARRIVALS_WATCH_QUERY = "?page=1&limit=50&status=AWAITING_RESPONSE";

/** `serviceOptions` go to the service after the fixed ones (`--simulate-arrivals 2`, say). */
export async function openFlowSite(
  listPath: string,
  seed: (serviceUrl: string) => Promise<void>,
  serviceOptions: string[] = [],
): Promise<FlowSite> {
  // Ports of their own, picked when bound, so files run side by side: the site listens first,
  // the service allows its origin, and the site's copy of the interface calls that service.
  const server: SiteServer = await openSite();
  let service: RunningService | undefined;
  let dist: string | undefined;
  let browser: BrowserSession | undefined;
  const close = async () => {
    await browser?.close();
    await server.close();
    await service?.stop();
    if (dist) rmSync(dist, { recursive: true, force: true });
  };
  try {
    service = await startService(0, ["--allow-origin", server.url, ...serviceOptions]);
    const serviceUrl = service.url;
    await seed(serviceUrl);
    dist = await buildInterfaceFor(serviceUrl);
    server.serve(dist);
    browser = await launchChromium({ width: 1280, height: 800 });
    // No network here: map tiles stay grey, and the page never reaches beyond this machine.
    await browser.context.route(
      (url) => url.hostname !== "127.0.0.1",
      (route) => route.abort(),
    );
    const listRequests: string[] = [];
    browser.page.on("request", (request: Request) => {
      const url = new URL(request.url());
      if (request.method() !== "GET" || url.pathname !== listPath || url.search === ARRIVALS_WATCH_QUERY) return;
      listRequests.push(url.search);
    });
    return { serviceUrl, siteUrl: server.url, service, browser, page: browser.page, listRequests, close };
  } catch (failure) {
    await close();
    throw failure;
  }
}

/** No page error, and no secret of the flow written to the console. */
export function expectCleanConsole(sessions: (BrowserSession | undefined)[], secrets: Iterable<string>): void {
  const kept = [...secrets];
  for (const session of sessions) {
    const messages = session?.consoleMessages ?? [];
    expect(messages.filter((message) => kept.some((secret) => message.includes(secret)))).toEqual([]);
    expect(messages.filter((message) => message.startsWith("pageerror"))).toEqual([]);
  }
}
