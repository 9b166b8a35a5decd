// @vitest-environment jsdom
import { act, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { envelope, refused, type Answer } from "../../core/api/fakeService.testkit";
import { renderWithService } from "../../core/api/renderWithService.testkit";
import { changeLanguage } from "../../kit/localization";
import { OrganizationDashboard } from "./OrganizationDashboard";

const AREA = "/api/organization";
const HOSPITAL_NAMES = `${AREA}/hospitals/names`;
const reportsOf = (id: number) => `${AREA}/reports/hospitals/${id}`;

const ok = (data: unknown) => ({ status: 200, body: envelope(data) }) satisfies Answer;

const HOSPITALS = [
  {
    id: 3,
    name: "North",
    translations: [
      { language: "en", name: "North Hospital" },
      { language: "ar", name: "مستشفى الشمال" },
    ],
  },
  { id: 8, name: "South", translations: [{ language: "en", name: "South Hospital" }] },
];

const room = (erId: number, erName: string, today: number, waiting: number, week: number) => ({
  erId,
  erName,
  totalCasesToday: today,
  totalPatientsWaitingInQueue: waiting,
  totalCasesThisWeek: week,
});

let view: ReturnType<typeof renderWithService> | undefined;

function showDashboard(answers: Record<string, Answer[]>) {
  view = renderWithService(<OrganizationDashboard />, {
    queries: { retry: 1, retryDelay: 0, staleTime: 300_000, refetchOnWindowFocus: false },
    prepare: (service) => {
      for (const [path, list] of Object.entries(answers)) service.answer("GET", path, ...list);
    },
  });
  return view;
}

function reportRequests(): string[] {
  return (view?.service.seen ?? [])
    .filter((request) => request.path.startsWith(`${AREA}/reports/`))
    .map((request) => `${request.path.replace(`${AREA}/reports/hospitals/`, "")} ${request.headers.applanguage}`);
}

/** Each room's section: its name and its three tiles as number and title, in the order shown. */
function roomsShown() {
  return screen.queryAllByRole("region").map((section) => ({
    name: within(section).getByRole("heading").textContent,
    tiles: [...section.querySelectorAll('[data-slot="stat-card"]')].map((card) =>
      [...card.querySelectorAll("span")].map((part) => part.textContent).join(" "),
    ),
  }));
}

const hospitalSelect = () => screen.getByRole("combobox", { name: /Select Hospital|اختر المستشفى/ });

async function pickHospital(name: string) {
  const user = view!.user;
  await user.click(hospitalSelect());
  await user.click(await screen.findByRole("option", { name }));
}

beforeEach(async () => {
  await act(() => changeLanguage("en"));
});

afterEach(() => {
  view?.queryClient.clear();
  view = undefined;
  vi.unstubAllGlobals();
});

describe("the organization dashboard", () => {
  it("selects the first hospital on entry and shows each of its rooms' figures in the order received", async () => {
    let release: () => void = () => undefined;
    const held = new Promise((resolve) => (release = () => resolve(undefined)));
    showDashboard({
      [HOSPITAL_NAMES]: [ok(HOSPITALS)],
      [reportsOf(3)]: [
        { ...ok({ erReports: [room(21, "North ER", 4, 0, 30), room(20, "North Annex", 1, 2, 3)] }), after: held },
      ],
    });
    await waitFor(() => expect(hospitalSelect()).toHaveTextContent("North Hospital"));
    await waitFor(() => expect(reportRequests()).toEqual(["3 en"]));
    expect(screen.getByText("Loading...")).toBeInTheDocument();
    release();
    await waitFor(() =>
      expect(roomsShown()).toEqual([
        {
          name: "North ER",
          tiles: ["4 Emergency cases today", "0 Patients waiting in queue", "30 Patients this week"],
        },
        {
          name: "North Annex",
          tiles: ["1 Emergency cases today", "2 Patients waiting in queue", "3 Patients this week"],
        },
      ]),
    );
    expect(screen.queryByText("Loading...")).toBeNull();
    expect(reportRequests()).toEqual(["3 en"]);
  });

  it("loads another hospital when picked and shows one seen earlier from the cache", async () => {
    showDashboard({
      [HOSPITAL_NAMES]: [ok(HOSPITALS)],
      [reportsOf(3)]: [ok({ erReports: [room(21, "North ER", 4, 0, 30)] })],
      [reportsOf(8)]: [ok({ erReports: [room(30, "South ER", 9, 9, 9)] })],
    });
    await waitFor(() => expect(roomsShown().map((shown) => shown.name)).toEqual(["North ER"]));
    await pickHospital("South Hospital");
    await waitFor(() => expect(roomsShown().map((shown) => shown.name)).toEqual(["South ER"]));
    await pickHospital("North Hospital");
    expect(roomsShown().map((shown) => shown.name)).toEqual(["North ER"]);
    expect(reportRequests()).toEqual(["3 en", "8 en"]);
  });

  it("says a hospital's figures failed to load under a select that still changes hospital", async () => {
    showDashboard({
      [HOSPITAL_NAMES]: [ok(HOSPITALS)],
      [reportsOf(3)]: [refused("Service is busy"), refused("Service is busy")],
      [reportsOf(8)]: [ok({ erReports: [room(30, "South ER", 9, 9, 9)] })],
    });
    expect(await screen.findByRole("alert")).toHaveTextContent("Error loading dashboard data");
    expect(roomsShown()).toEqual([]);
    await pickHospital("South Hospital");
    await waitFor(() => expect(roomsShown().map((shown) => shown.name)).toEqual(["South ER"]));
    expect(screen.queryByRole("alert")).toBeNull();
    expect(reportRequests()).toEqual(["3 en", "3 en", "8 en"]);
  });

  it("relabels hospitals and tiles on a language change and asks for the room names in the new language", async () => {
    showDashboard({
      [HOSPITAL_NAMES]: [ok(HOSPITALS)],
      [reportsOf(3)]: [
        ok({ erReports: [room(21, "North ER", 4, 0, 30)] }),
        ok({ erReports: [room(21, "طوارئ الشمال", 4, 0, 30)] }),
      ],
    });
    await waitFor(() => expect(roomsShown().map((shown) => shown.name)).toEqual(["North ER"]));
    await act(() => changeLanguage("ar"));
    await waitFor(() => expect(roomsShown().map((shown) => shown.name)).toEqual(["طوارئ الشمال"]));
    expect(hospitalSelect()).toHaveTextContent("مستشفى الشمال");
    expect(roomsShown()[0].tiles[0]).toBe("4 حالات الطوارئ اليوم");
    // A hospital without an Arabic name is offered with an empty label.
    await view!.user.click(hospitalSelect());
    const options = await screen.findAllByRole("option");
    expect(options.map((option) => option.textContent)).toEqual(["مستشفى الشمال", ""]);
    expect(reportRequests()).toEqual(["3 en", "3 ar"]);
  });

  it.each([
    ["an organization without hospitals", [ok([])], {}, []],
    ["a failed hospital list", [refused("Service is busy"), refused("Service is busy")], {}, []],
    ["a hospital without rooms", [ok(HOSPITALS)], { [reportsOf(3)]: [ok({ erReports: [] })] }, ["3 en"]],
  ])("shows only the select for %s", async (_name, hospitalAnswers, more, requests) => {
    showDashboard({ [HOSPITAL_NAMES]: hospitalAnswers, ...more });
    await waitFor(() => expect(view!.service.requestsTo(HOSPITAL_NAMES).length).toBeGreaterThan(0));
    await waitFor(() => expect(reportRequests()).toEqual(requests));
    await waitFor(() => expect(screen.queryByText("Loading...")).toBeNull());
    expect(hospitalSelect()).toBeInTheDocument();
    expect(roomsShown()).toEqual([]);
    expect(screen.queryByRole("alert")).toBeNull();
  });
});
