// @vitest-environment jsdom
// @own-page: replaces kit/notifications with vi.mock, which a module cache shared with other files would not see
import { QueryClient } from "@tanstack/react-query";
import { describe, expect, it, vi } from "vitest";
import { envelope, fakeService } from "../../core/api/fakeService.testkit";
import {
  itKeepsTheOperationContract,
  resetAroundEachAreaTest,
  type AreaOperation,
} from "../../core/api/areaOperations.testkit";
import { useSessionStore } from "../../core/session";
import { showErrorToast } from "../../kit/notifications";
import { OrganizationApi, organizationKeys, organizationQueries } from ".";

vi.mock("../../kit/notifications", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../../kit/notifications")>()),
  showErrorToast: vi.fn(),
}));

const AREA = "/api/organization";
const hospitals = [{ id: 1, name: "North", translations: [{ language: "en", name: "North" }] }];

function client() {
  return new QueryClient({ defaultOptions: { queries: { retry: false } } });
}

function queryOf(url: string) {
  return new URL(url).search;
}

resetAroundEachAreaTest(showErrorToast);

describe("organization list queries", () => {
  const paged = {
    ...envelope([]),
    meta: { timestamp: "t", requestId: "r", pagination: { total_pages: 0, total_count: 0 } },
  };
  const fetchRooms = (pageIndex: number, search: string) => () =>
    client().fetchQuery(organizationQueries.emergencyRooms(pageIndex, 10, search));

  // prettier-ignore
  it.each<[string, () => Promise<unknown>, string, string]>([
    ["accounts with no arguments", () => OrganizationApi.getOrganizationEmergencyRooms(), "emergency-rooms", "?page=1&limit=10"],
    ["accounts with an empty name", () => OrganizationApi.getOrganizationEmergencyRooms(2, 5, { name: "" }), "emergency-rooms", "?page=2&limit=5"],
    ["accounts with a name, sent as userName", () => OrganizationApi.getOrganizationEmergencyRooms(1, 10, { name: "a b" }), "emergency-rooms", "?page=1&limit=10&userName=a+b"],
    ["the list screen's first page", fetchRooms(0, ""), "emergency-rooms", "?page=1&limit=10"],
    ["the list screen's third page", fetchRooms(2, ""), "emergency-rooms", "?page=3&limit=10"],
    ["the list screen with a search of spaces", fetchRooms(0, "   "), "emergency-rooms", "?page=1&limit=10"],
    ["the list screen with a padded \"a+b\"", fetchRooms(0, " a+b "), "emergency-rooms", "?page=1&limit=10&userName=a%2Bb"],
    ["emergency-room types in Arabic", () => OrganizationApi.getEmergencyRoomTypes("ar"), "emergency-room-types", "?lang=ar"],
  ])("%s", async (_name, call, path, query) => {
    const service = fakeService();
    service.answer("GET", `${AREA}/${path}`, { status: 200, body: paged });
    await call();
    expect(service.seen).toHaveLength(1);
    expect(service.seen[0].path).toBe(`${AREA}/${path}`);
    expect(queryOf(service.seen[0].url)).toBe(query);
  });
});

const newRoom = {
  standardTypeId: 2,
  userName: "er-north",
  password: "twelve-chars",
  hospitalId: 5,
  latitude: 24.7,
  longitude: 46.6,
};
const changes = { standardTypeId: 3, hospitalId: 6, latitude: 21.5, longitude: 39.2 };
const reportsText = "Failed to fetch organization Emergency Rooms reports";

// Extra fields a form might carry never reach the service; an edit never sends a name or password.
// prettier-ignore
const operations: AreaOperation[] = [
  ["getHospitalNames", () => OrganizationApi.getHospitalNames(), "GET", "hospitals/names", undefined, "Failed to fetch hospital names", false],
  ["getEmergencyRoomTypes", () => OrganizationApi.getEmergencyRoomTypes("en"), "GET", "emergency-room-types", undefined, "Failed to fetch Emergency Rooms Types", false],
  ["getOrganizationEmergencyRooms", () => OrganizationApi.getOrganizationEmergencyRooms(), "GET", "emergency-rooms", undefined, "Failed to fetch emergency rooms", false],
  ["createEmergencyRoom", () => OrganizationApi.createEmergencyRoom({ ...newRoom, confirmPassword: "x" } as typeof newRoom), "POST", "emergency-rooms", { ...newRoom, organizationId: 0 }, "Failed to create emergency room", true],
  ["updateEmergencyRoom", () => OrganizationApi.updateEmergencyRoom(9, { ...changes, userName: "x", password: "y" } as typeof changes), "PATCH", "emergency-rooms/9", changes, "Failed to update emergency room", true],
  ["updateEmergencyRoomPassword", () => OrganizationApi.updateEmergencyRoomPassword(9, "a-new-password"), "PATCH", "emergency-rooms/9/password", { password: "a-new-password" }, "Failed to update password", true],
  ["deleteEmergencyRoom", () => OrganizationApi.deleteEmergencyRoom(9), "DELETE", "emergency-rooms/9", undefined, "Failed to delete emergency room", true],
  ["getOrganizationErReports", () => OrganizationApi.getOrganizationErReports(12), "GET", "reports/hospitals/12", undefined, reportsText, false],
  ["getAllOrganizationErReports", () => OrganizationApi.getAllOrganizationErReports(), "GET", "reports", undefined, reportsText, false],
  ["refreshAccessToken", () => OrganizationApi.refreshAccessToken("refresh-9"), "POST", "refresh-token", { refreshToken: "refresh-9" }, "Failed to refresh token", false],
];

describe("organization operations", () => {
  itKeepsTheOperationContract(AREA, operations, showErrorToast);

  it("passes a read refused without an error back as it came, for its caller to read", async () => {
    const service = fakeService();
    const refused = { success: false, data: null, meta: {} };
    service.answer("GET", `${AREA}/reports`, { status: 200, body: refused });
    await expect(OrganizationApi.getAllOrganizationErReports()).resolves.toEqual(refused);
  });

  it("names the signed-in organization as the owner of a new account", async () => {
    const service = fakeService();
    useSessionStore.getState().setOrganization({ id: 7, name: "Crescent" });
    service.answer("POST", `${AREA}/emergency-rooms`, { status: 200, body: envelope(null) });
    await OrganizationApi.createEmergencyRoom(newRoom);
    expect(JSON.parse(service.seen[0].body)).toEqual({ ...newRoom, organizationId: 7 });
  });

  it("fails with the service's error and shows it once", async () => {
    const service = fakeService();
    const error = { message: "User name taken", code: "CONFLICT", statusCode: 409 };
    service.answer("POST", `${AREA}/emergency-rooms`, {
      status: 200,
      body: { success: false, data: null, error, meta: {} },
    });
    await expect(OrganizationApi.createEmergencyRoom(newRoom)).rejects.toEqual(error);
    expect(showErrorToast).toHaveBeenCalledExactlyOnceWith(error);
  });
});

describe("organization cache entries", () => {
  it.each([
    [
      "the whole answer under hospitals-names",
      organizationQueries.hospitalsNames(),
      envelope(hospitals),
      envelope(hospitals),
    ],
    ["the list alone under hospitals-list", organizationQueries.hospitalsList(), envelope(hospitals), hospitals],
    ["an empty list when the answer has none", organizationQueries.hospitalsList(), envelope(null), []],
  ])("hold %s", async (_name, options, answer, cached) => {
    const service = fakeService();
    service.answer("GET", `${AREA}/hospitals/names`, { status: 200, body: answer });
    const cache = client();
    await expect(cache.fetchQuery(options as never)).resolves.toEqual(cached);
    expect(cache.getQueryData(options.queryKey)).toEqual(cached);
    expect(service.seen.map((request) => `${request.method} ${request.path}`)).toEqual([`GET ${AREA}/hospitals/names`]);
  });

  it("keeps an accounts page with its coordinates as numbers, whatever form they came in, under its key", async () => {
    const service = fakeService();
    const rooms = [
      { id: 1, userName: "a", latitude: "24.7136", longitude: 46.6753 },
      { id: 2, userName: "b", latitude: 21.5, longitude: "-0.000001" },
    ];
    const pagination = { total_pages: 3, total_count: 25 };
    service.answer("GET", `${AREA}/emergency-rooms`, {
      status: 200,
      body: { ...envelope(rooms), meta: { timestamp: "t", requestId: "r", pagination } },
    });
    const options = organizationQueries.emergencyRooms(1, 10, " a ");
    expect(options.queryKey).toEqual(["emergencyRooms", 1, 10, " a "]);
    const cache = client();
    await expect(cache.fetchQuery(options)).resolves.toEqual({
      rooms: [
        { id: 1, userName: "a", latitude: 24.7136, longitude: 46.6753 },
        { id: 2, userName: "b", latitude: 21.5, longitude: -0.000001 },
      ],
      pagination,
    });
    expect(options.queryKey.slice(0, 1)).toEqual(organizationKeys.emergencyRoomsAll());
  });

  it("keeps an accounts page without data as an empty page without paging figures", async () => {
    const service = fakeService();
    service.answer("GET", `${AREA}/emergency-rooms`, { status: 200, body: envelope(null) });
    await expect(client().fetchQuery(organizationQueries.emergencyRooms(0, 10, ""))).resolves.toEqual({
      rooms: [],
      pagination: undefined,
    });
  });

  it("loads a hospital's reports by its number only once one is selected, one entry per language", async () => {
    const service = fakeService();
    service.answer("GET", `${AREA}/reports/hospitals/12`, { status: 200, body: envelope({ erReports: [] }) });
    expect(organizationQueries.hospitalErReports("", "en").enabled).toBe(false);
    const options = organizationQueries.hospitalErReports("12", "ar");
    expect(options.queryKey).toEqual(["organization-er-reports", "12", "ar"]);
    await client().fetchQuery(options);
    expect(service.seen.map((request) => request.path)).toEqual([`${AREA}/reports/hospitals/12`]);
  });

  it("keeps emergency-room types per language", async () => {
    const service = fakeService();
    const types = [{ id: 1, standardEmergencyRoomTypeId: 4, name: "General" }];
    service.answer("GET", `${AREA}/emergency-room-types`, { status: 200, body: envelope(types) });
    const options = organizationQueries.erTypes("ar");
    expect(options.queryKey).toEqual(["er-types", "ar"]);
    await expect(client().fetchQuery(options)).resolves.toEqual(types);
    expect(queryOf(service.seen[0].url)).toBe("?lang=ar");
  });
});
