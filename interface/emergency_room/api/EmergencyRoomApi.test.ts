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
import {
  casesRefreshInterval,
  EmergencyRoomApi,
  emergencyRoomKeys,
  emergencyRoomQueries,
  invalidateAfter,
  type CaseUpdate,
  type EmergencyRoomChange,
  type PhysicianInput,
} from ".";

vi.mock("../../kit/notifications", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../../kit/notifications")>()),
  showErrorToast: vi.fn(),
}));

const AREA = "/api/emergency-room";
const hospitals = [{ id: 1, name: "North", translations: [{ language: "en", name: "North" }] }];

function client() {
  return new QueryClient({ defaultOptions: { queries: { retry: false } } });
}

function paged(data: unknown[], pagination = { total_pages: 0, total_count: 0 }) {
  return { ...envelope(data), meta: { timestamp: "t", requestId: "r", pagination } };
}

resetAroundEachAreaTest(showErrorToast);

describe("emergency-room query building", () => {
  const physiciansPage = (pageIndex: number, search: string) => () =>
    client().fetchQuery(emergencyRoomQueries.physicians(pageIndex, 10, search));
  const casesPage = (pageIndex: number, status: string, hospital: string) => () =>
    client().fetchQuery(emergencyRoomQueries.emergencyCases(pageIndex, 10, status, hospital));

  // prettier-ignore
  it.each<[string, () => Promise<unknown>, string, string]>([
    ["physicians with no arguments", () => EmergencyRoomApi.getPhysicians(), "physicians", "?page=1&limit=10"],
    ["physicians with empty names and hospital 0", () => EmergencyRoomApi.getPhysicians(2, 5, { hospitalId: 0, drName: "", specialtyName: "" }), "physicians", "?page=2&limit=5"],
    ["physicians with an upper-case name, lowered", () => EmergencyRoomApi.getPhysicians(1, 10, { drName: "Dr SALEM Ali" }), "physicians", "?page=1&limit=10&drName=dr+salem+ali"],
    [
      "physicians with every filter, in their fixed order",
      () => EmergencyRoomApi.getPhysicians(3, 20, { specialtyName: "Cardio LOGY", drName: "A+B", hospitalId: 4 }),
      "physicians",
      "?page=3&limit=20&hospitalId=4&drName=a%2Bb&specialtyName=cardio+logy",
    ],
    ["the physicians screen's first page", physiciansPage(0, ""), "physicians", "?page=1&limit=10"],
    ["the physicians screen's third page with a search of spaces", physiciansPage(2, "   "), "physicians", "?page=3&limit=10"],
    ["the physicians screen with a padded upper-case search", physiciansPage(0, "  Salem  "), "physicians", "?page=1&limit=10&drName=salem"],
    ["cases with no arguments", () => EmergencyRoomApi.getCasesWithDetails(), "emergency-cases", "?page=1&limit=10"],
    ["cases with an empty status and hospital 0", () => EmergencyRoomApi.getCasesWithDetails(1, 10, { status: "", hospitalId: 0 }), "emergency-cases", "?page=1&limit=10"],
    ["cases with a status and a hospital", () => EmergencyRoomApi.getCasesWithDetails(2, 10, { hospitalId: 3, status: "WAITING_INSIDE" }), "emergency-cases", "?page=2&limit=10&status=WAITING_INSIDE&hospitalId=3"],
    ["the cases screen with both filters at all", casesPage(2, "all", "all"), "emergency-cases", "?page=3&limit=10"],
    ["the cases screen filtered", casesPage(0, "ADMITTED", "7"), "emergency-cases", "?page=1&limit=10&status=ADMITTED&hospitalId=7"],
  ])("%s", async (_name, call, path, query) => {
    const service = fakeService();
    service.answer("GET", `${AREA}/${path}`, { status: 200, body: paged([]) });
    await call();
    expect(service.seen).toHaveLength(1);
    expect(service.seen[0].path).toBe(`${AREA}/${path}`);
    expect(new URL(service.seen[0].url).search).toBe(query);
  });
});

const physician: PhysicianInput = { drName: "Salem Ali", specialtyName: "Cardiology", hospitalId: 4 };

// prettier-ignore
const operations: AreaOperation[] = [
  ["createSpecialist", () => EmergencyRoomApi.createSpecialist({ ...physician, id: 3, extra: "x" } as PhysicianInput), "POST", "physicians", physician, "Failed to create physician", true],
  ["getPhysicians", () => EmergencyRoomApi.getPhysicians(), "GET", "physicians", undefined, "Failed to fetch physicians", false],
  ["updatePhysician", () => EmergencyRoomApi.updatePhysician(9, physician), "PATCH", "physicians/9", physician, "Failed to update physician", true],
  ["erDeleteSpecialist", () => EmergencyRoomApi.erDeleteSpecialist(9), "DELETE", "physicians/9", undefined, "Failed to delete physician", true],
  ["getSpecialistNames", () => EmergencyRoomApi.getSpecialistNames(), "GET", "physicians/names", undefined, "Failed to fetch specialists", false],
  ["getCasesWithDetails", () => EmergencyRoomApi.getCasesWithDetails(), "GET", "emergency-cases", undefined, "Failed to fetch emergency cases", false],
  ["updateEmergencyCase", () => EmergencyRoomApi.updateEmergencyCase(12, { status: "ADMITTED", queueNumber: 4 }), "PATCH", "emergency-cases/12", { status: "ADMITTED", queueNumber: 4 }, "Failed to update emergency case", true],
  ["deleteEmergencyCase", () => EmergencyRoomApi.deleteEmergencyCase(12), "DELETE", "emergency-cases/12", undefined, "Failed to delete emergency case", true],
  ["getHospitals", () => EmergencyRoomApi.getHospitals(), "GET", "hospitals", undefined, "Failed to fetch hospitals", false],
  ["getErReports", () => EmergencyRoomApi.getErReports(), "GET", "reports/general", undefined, "Failed to fetch emergency room report", false],
  ["getErPatientReports", () => EmergencyRoomApi.getErPatientReports(), "GET", "reports/patients", undefined, "Failed to fetch emergency room patient report", false],
  ["getErSpecialistReports", () => EmergencyRoomApi.getErSpecialistReports(), "GET", "reports/physicians", undefined, "Failed to fetch emergency room specialist report", false],
];

describe("emergency-room operations", () => {
  itKeepsTheOperationContract(AREA, operations, showErrorToast);

  it("fails with the service's error and shows it once", async () => {
    const service = fakeService();
    const error = { message: "Case is closed", code: "CONFLICT", statusCode: 409 };
    service.answer("PATCH", `${AREA}/emergency-cases/12`, {
      status: 200,
      body: { success: false, data: null, error, meta: {} },
    });
    await expect(EmergencyRoomApi.updateEmergencyCase(12, { status: "REJECTED" })).rejects.toEqual(error);
    expect(showErrorToast).toHaveBeenCalledExactlyOnceWith(error);
  });

  // prettier-ignore
  it.each<[string, CaseUpdate, unknown]>([
    ["only a status", { status: "REJECTED" }, { status: "REJECTED" }],
    ["only a queue number", { queueNumber: 7 }, { queueNumber: 7 }],
    ["a physician with the other fields undefined", { specialistId: 3, status: undefined, queueNumber: undefined }, { specialistId: 3 }],
    ["null fields left out", { specialistId: null, status: "ADMITTED", queueNumber: null } as unknown as CaseUpdate, { status: "ADMITTED" }],
    ["all three", { specialistId: 3, status: "WAITING_INSIDE", queueNumber: 2147483647 }, { specialistId: 3, status: "WAITING_INSIDE", queueNumber: 2147483647 }],
    ["nothing", {}, {}],
  ])("sends a case update holding %s", async (_name, update, body) => {
    const service = fakeService();
    service.answer("PATCH", `${AREA}/emergency-cases/5`, { status: 200, body: envelope(null) });
    await EmergencyRoomApi.updateEmergencyCase(5, update);
    expect(JSON.parse(service.seen[0].body)).toStrictEqual(body);
  });
});

describe("emergency-room cache entries", () => {
  it.each([
    [
      "the whole answer under hospitals-names",
      emergencyRoomQueries.hospitalsNames(),
      envelope(hospitals),
      envelope(hospitals),
    ],
    ["the list alone under hospitals-list", emergencyRoomQueries.hospitalsList(), envelope(hospitals), hospitals],
    ["an empty list when the answer has none", emergencyRoomQueries.hospitalsList(), envelope(null), []],
  ])("hold %s", async (_name, options, answer, cached) => {
    const service = fakeService();
    service.answer("GET", `${AREA}/hospitals`, { status: 200, body: answer });
    const cache = client();
    await expect(cache.fetchQuery(options as never)).resolves.toEqual(cached);
    expect(cache.getQueryData(options.queryKey)).toEqual(cached);
    expect(service.seen.map((request) => `${request.method} ${request.path}`)).toEqual([`GET ${AREA}/hospitals`]);
  });

  it.each([
    ["specialists-names", emergencyRoomQueries.specialistsNames(), "physicians/names", []],
    ["emergency-room-reports", emergencyRoomQueries.generalReport("ar"), "reports/general", ["ar"]],
    ["emergency-room-patient-reports", emergencyRoomQueries.patientReport("en"), "reports/patients", ["en"]],
    ["emergency-room-physician-reports", emergencyRoomQueries.physicianReport("ar"), "reports/physicians", ["ar"]],
  ])("keeps the whole answer under %s", async (name, options, path, language) => {
    const service = fakeService();
    const answer = envelope({ figure: 3 });
    service.answer("GET", `${AREA}/${path}`, { status: 200, body: answer });
    expect(options.queryKey).toEqual([name, ...language]);
    await expect(client().fetchQuery(options as never)).resolves.toEqual(answer);
    expect(service.seen.map((request) => request.path)).toEqual([`${AREA}/${path}`]);
  });

  it("keeps a physicians page under the search as typed", async () => {
    const service = fakeService();
    const rows = [{ id: 1, drName: "Salem", specialtyName: "Cardiology", hospitalId: null }];
    const pagination = { total_pages: 2, total_count: 11 };
    service.answer("GET", `${AREA}/physicians`, { status: 200, body: paged(rows, pagination) });
    const options = emergencyRoomQueries.physicians(1, 10, " Sa ");
    expect(options.queryKey).toEqual(["physicians", 1, 10, " Sa "]);
    await expect(client().fetchQuery(options)).resolves.toEqual({ rows, pagination });
  });

  it("keeps a cases page under the selects' values, refreshed while the window is visible", async () => {
    const service = fakeService();
    const rows = [{ id: 4, status: "AWAITING_RESPONSE", specialistId: null, queueNumber: null }];
    const pagination = { total_pages: 1, total_count: 1 };
    service.answer("GET", `${AREA}/emergency-cases`, { status: 200, body: paged(rows, pagination) });
    const options = emergencyRoomQueries.emergencyCases(0, 10, "all", "3");
    expect(options.queryKey).toEqual(["emergency-cases", 0, 10, "all", "3"]);
    expect(options.refetchInterval).toBe(casesRefreshInterval);
    expect(options.refetchIntervalInBackground).toBe(false);
    await expect(client().fetchQuery(options)).resolves.toEqual({ rows, pagination });
  });

  it("polls every 20 seconds only while the session holds an access token", () => {
    useSessionStore.getState().setTokens("access-1", "refresh-1");
    expect(casesRefreshInterval()).toBe(20_000);
    useSessionStore.getState().clearAuth();
    expect(casesRefreshInterval()).toBe(false);
  });

  it("keeps a page without data as an empty page without paging figures", async () => {
    const service = fakeService();
    service.answer("GET", `${AREA}/emergency-cases`, { status: 200, body: envelope(null) });
    await expect(client().fetchQuery(emergencyRoomQueries.emergencyCases(0, 10, "all", "all"))).resolves.toEqual({
      rows: [],
      pagination: undefined,
    });
  });
});

describe("entries made stale by a change", () => {
  const entries = [
    emergencyRoomKeys.physicians(0, 10, ""),
    emergencyRoomKeys.physicians(2, 10, "sa"),
    emergencyRoomKeys.specialistsNames(),
    emergencyRoomKeys.physicianReport("ar"),
    emergencyRoomKeys.emergencyCases(0, 10, "all", "all"),
    emergencyRoomKeys.emergencyCases(1, 10, "ADMITTED", "3"),
    // Both languages' entries of a report go stale together.
    emergencyRoomKeys.generalReport("ar"),
    emergencyRoomKeys.generalReport("en"),
    emergencyRoomKeys.patientReport("en"),
    emergencyRoomKeys.hospitalsNames(),
    emergencyRoomKeys.hospitalsList(),
  ];

  // The physician choices are emptied rather than marked stale: a stale entry is shown while it reloads.
  // prettier-ignore
  it.each<[EmergencyRoomChange, string[], string[]]>([
    ["physicianCreated", ["physicians", "physicians", "emergency-room-physician-reports"], ["specialists-names"]],
    ["physicianUpdated", ["physicians", "physicians"], ["specialists-names"]],
    ["physicianDeleted", ["physicians", "physicians", "emergency-room-physician-reports"], ["specialists-names"]],
    ["caseUpdated", ["emergency-cases", "emergency-cases", "emergency-room-reports", "emergency-room-reports", "emergency-room-patient-reports"], []],
    ["caseDeleted", ["emergency-cases", "emergency-cases", "emergency-room-reports", "emergency-room-reports", "emergency-room-patient-reports"], []],
  ])("%s", async (change, stale, emptied) => {
    const cache = client();
    for (const key of entries) cache.setQueryData(key, { loaded: true });
    await invalidateAfter(cache, change);
    const queries = cache.getQueryCache().findAll();
    const invalidated = queries.filter((query) => query.state.isInvalidated).map((query) => String(query.queryKey[0]));
    expect(invalidated.sort()).toEqual([...stale].sort());
    const empty = queries.filter((query) => query.state.data === undefined).map((query) => String(query.queryKey[0]));
    expect(empty).toEqual(emptied);
  });
});
