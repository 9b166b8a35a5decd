import { createServer, type Server } from "node:http";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { axeSource } from "../support/axe";
import { ensureDisplay, stopDisplay } from "../support/display";
import { DEFAULT_SERVICE_PORT as SERVICE_PORT } from "../support/ports";
import { startService } from "../support/service";
import { callService } from "../support/serviceApi";
import { Driver, newProfile } from "./webdriver";

beforeAll(ensureDisplay);
afterAll(stopDisplay);

// Stands in for the service on its port and notes every request it gets.
function listenForRequests(port: number): Promise<{ server: Server; paths: string[] }> {
  const paths: string[] = [];
  const server = createServer((request, response) => {
    paths.push(`${request.method} ${request.url}`);
    response.writeHead(503, { "Access-Control-Allow-Origin": "*" }).end();
  });
  return new Promise((ready, fail) => {
    server.once("error", fail);
    server.listen(port, "127.0.0.1", () => ready({ server, paths }));
  });
}

const pathname = "return location.pathname";

interface ReportShown {
  figures: string[];
  days: string[];
  bars: number;
}

const reportShown = `
  const panel = document.querySelector("[role=tabpanel]");
  const all = (selector) => [...(panel?.querySelectorAll(selector) ?? [])];
  return {
    figures: all("[data-slot=stat-card] span:first-child").map((figure) => figure.textContent),
    days: all("[data-chart] .recharts-cartesian-axis-tick-value").map((day) => day.textContent),
    bars: all("[data-chart] .recharts-bar-rectangle path").length,
  };`;

// axe in the window's own engine: colours and names as WebKit draws and exposes them, every rule.
const axeInWindow = `
  const done = arguments[arguments.length - 1];
  ${axeSource}
  const finite = document.getAnimations().filter((animation) =>
    animation.playState === "running" && Number.isFinite(Number(animation.effect?.getComputedTiming().endTime)));
  Promise.all(finite.map((animation) => animation.finished.catch(() => undefined)))
    .then(() => window.axe.run(document, { resultTypes: ["violations"] }))
    .then(
      (result) => done({
        rulesPassed: result.passes.length,
        violations: result.violations.map((violation) =>
          \`\${violation.id}: \${violation.nodes.map((node) => node.target.join(" ")).join(", ")}\`),
      }),
      (failure) => done({ rulesPassed: 0, violations: [\`axe could not run: \${failure}\`] }),
    );`;

async function generalReport(serviceUrl: string, language: "en" | "ar") {
  const signIn = await callService<{ accessToken: string }>(serviceUrl, "POST", "/api/emergency-room/auth/login", {
    body: { userName: "er-central", password: "er-central-password" },
  });
  const answer = await callService<{
    totalCasesToday: number;
    totalPatientsWaitingInQueueToday: number;
    totalCasesThisWeek: number;
    chartData: { day: string }[];
  }>(serviceUrl, "GET", "/api/emergency-room/reports/general", { token: signIn.body.data.accessToken, language });
  return answer.body.data;
}

describe("a signed-in session in the desktop window", () => {
  it("signs in as an emergency room and opens signed in at its reports after a restart", async () => {
    const profile = newProfile();
    const driver = await Driver.start(profile);
    try {
      const service = await startService(SERVICE_PORT);
      try {
        const first = await driver.openWindow();
        await first.navigate("tekrin://app/er/login");
        await first.waitFor<number>("return document.querySelectorAll('input[name=userName]').length", (n) => n === 1);
        await first.type("input[name=userName]", "er-central");
        await first.type("input[name=password]", "er-central-password");
        await first.click("form button[type=submit]");
        await first.waitFor<string>(pathname, (p) => p === "/er/reports");
        // The room's home: its first report's three cards and its daily chart, as the service gives them.
        const shown = await first.waitFor<ReportShown>(reportShown, (r) => r.days.length > 0 && r.bars > 0);
        const language = await first.execute<"en" | "ar">("return document.documentElement.lang");
        const report = await generalReport(service.url, language);
        expect(shown.figures).toEqual(
          [report.totalCasesToday, report.totalPatientsWaitingInQueueToday, report.totalCasesThisWeek].map(String),
        );
        expect(shown.days).toEqual(report.chartData.map((row) => row.day));
        await first.screenshot("desktop-signed-in.png");
        const axe = await first.executeAsync<{ rulesPassed: number; violations: string[] }>(axeInWindow);
        expect(axe.violations).toEqual([]);
        // The rules really ran on the drawn screen, not on an empty page.
        expect(axe.rulesPassed).toBeGreaterThan(10);
        const stored = await first.execute<string>("return localStorage.getItem('auth-storage')");
        expect(JSON.parse(stored).state.authType).toBe("emergency_room");
        await first.close();
      } finally {
        await service.stop();
      }

      const listener = await listenForRequests(SERVICE_PORT);
      try {
        const second = await driver.openWindow();
        await second.waitFor<string>(pathname, (p) => p === "/er/reports");
        await second.waitFor<number>("return document.querySelectorAll('aside nav a').length", (n) => n > 0);
        // The frame is drawn, so start-up has run: a request the page sends now reaches the
        // listener after any sign-in check start-up sent, and answers only once it has.
        const fence = await second.executeAsync<number>(
          `const done = arguments[arguments.length - 1];
           fetch(arguments[0]).then((r) => done(r.status), () => done(0));`,
          `http://127.0.0.1:${SERVICE_PORT}/after-start-up`,
        );
        expect(fence).toBe(503);
        expect(listener.paths).toContain("GET /after-start-up");
        expect(await second.execute<string>(pathname)).toBe("/er/reports");
        expect(listener.paths.filter((p) => /auth|login|profile|refresh/.test(p))).toEqual([]);
        await second.close();
      } finally {
        listener.server.close();
      }
    } finally {
      // A failed start of the service must not leave the driver running.
      await driver.stop();
    }
  });
});
