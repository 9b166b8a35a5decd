// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { envelope } from "../core/api/fakeService.testkit";
import { useSessionStore } from "../core/session";
import { organizationKeys } from "../organization/api";
import { generalTab } from "../emergency_room/reports/reportTabs";
import { currentLanguage } from "../kit/localization";
import { startHome } from "./homeStart";
import { createQueryClient } from "./queryClient";

const HOSPITALS = [
  { id: 7, name: "North", nameTranslations: [] },
  { id: 9, name: "South", nameTranslations: [] },
];
const ROOMS = { erReports: [{ erId: 1, erName: "Central", totalCasesToday: 3 }] };
const GENERAL = { totalCasesToday: 4, chartData: [] };

let asked: string[];

beforeEach(() => {
  asked = [];
  vi.stubGlobal(
    "fetch",
    vi.fn(async (input: RequestInfo | URL, init?: RequestInit) => {
      const path = new URL((input instanceof Request ? input : new Request(input, init)).url).pathname;
      asked.push(path);
      const answer = path.endsWith("/hospitals/names")
        ? HOSPITALS
        : path.endsWith("/reports/hospitals/7")
          ? ROOMS
          : path.endsWith("/reports/general")
            ? GENERAL
            : undefined;
      if (!answer) return new Response("{}", { status: 404 });
      return new Response(JSON.stringify(envelope(answer)), { status: 200 });
    }),
  );
});

afterEach(() => {
  useSessionStore.getState().clearAuth();
  vi.unstubAllGlobals();
});

function signedIn(authType: "organization" | "emergency_room") {
  useSessionStore.setState({
    accessToken: "access-1",
    refreshToken: "refresh-1",
    authType,
    ...(authType === "organization"
      ? { organization: { id: "org-1", userName: "demo-org" } }
      : { emergencyRoom: { id: "er-1", userName: "er-central" } }),
  });
}

describe("starting the home with a stored session", () => {
  it.each(["/", "/home"])("fills the dashboard's hospitals and the first one's figures from %s", async (path) => {
    signedIn("organization");
    const queryClient = createQueryClient();
    await startHome(queryClient, path);
    const language = currentLanguage();
    expect(queryClient.getQueryData(organizationKeys.hospitalErReports("7", language))).toEqual(envelope(ROOMS));
    expect(queryClient.getQueryData(organizationKeys.hospitalsList())).toEqual(HOSPITALS);
    expect(asked.filter((path) => path.includes("/reports/"))).toEqual(["/api/organization/reports/hospitals/7"]);
  });

  it.each(["/", "/er/reports"])("fills the room's general report from %s", async (path) => {
    signedIn("emergency_room");
    const queryClient = createQueryClient();
    await startHome(queryClient, path);
    expect(queryClient.getQueryData(generalTab.queryKey(currentLanguage()))).toEqual(envelope(GENERAL));
  });

  it("leaves a failed call to the screen and still resolves", async () => {
    signedIn("organization");
    vi.stubGlobal(
      "fetch",
      vi.fn(async () => new Response("{}", { status: 500 })),
    );
    const queryClient = createQueryClient();
    await expect(startHome(queryClient, "/home")).resolves.toBeUndefined();
    expect(queryClient.getQueryData(organizationKeys.hospitalsList())).toBeUndefined();
  });

  it.each([
    ["nobody is signed in", null, "/"],
    ["the window opens elsewhere than the home", "organization", "/er-rooms"],
    ["the window opens on the other role's home", "organization", "/er/reports"],
  ] as const)("asks the service nothing when %s", async (_, role, path) => {
    if (role) signedIn(role);
    const queryClient = createQueryClient();
    expect(startHome(queryClient, path)).toBeUndefined();
    expect(asked).toEqual([]);
    expect(queryClient.getQueryCache().getAll()).toEqual([]);
  });
});
