// @vitest-environment jsdom
import { act, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { envelope } from "../../core/api/fakeService.testkit";
import { useSessionStore } from "../../core/session";
import { changeLanguage } from "../../kit/localization";
import {
  AREA,
  bodyOf,
  choose,
  clickMap,
  field,
  findPin,
  listMarkedStale,
  reportsMarkedStale,
  renderAccountDialog,
  type AccountDialogView,
} from "./accountFixture.testkit";
import { CreateEmergencyRoomDialog } from "./CreateEmergencyRoomDialog";

beforeAll(async () => {
  await changeLanguage("en");
});
afterEach(() => {
  vi.unstubAllGlobals();
  useSessionStore.getState().clearAuth();
});

async function openDialog(view: AccountDialogView) {
  await view.user.click(await screen.findByRole("button", { name: "Create Emergency Room" }));
  return screen.findByRole("dialog", { name: "Create New Emergency Room" });
}

async function fillValidForm(view: AccountDialogView, userName = "  er-north  ") {
  await choose(view.user, "Type of Emergency Room", "General");
  await choose(view.user, "Hospital", "South Hospital");
  await view.user.click(field("Username"));
  await view.user.paste(userName);
  await view.user.click(field("Password"));
  await view.user.paste("twelve-chars");
}

function submitButton() {
  return within(screen.getByRole("dialog")).getByRole("button", { name: /Create Emergency Room|Creating/ });
}

describe("create dialog: opening and rules", () => {
  // The hospitals stay cached across a language switch, with `name` in the language they were loaded in.
  it("names each hospital in the interface language, and by its loaded name when it has no such translation", async () => {
    const view = renderAccountDialog(<CreateEmergencyRoomDialog />, {
      hospitals: {
        status: 200,
        body: envelope([
          {
            id: 5,
            name: "North Hospital",
            translations: [
              { language: "en", name: "North Hospital" },
              { language: "ar", name: "مستشفى الشمال" },
            ],
          },
          { id: 6, name: "South Hospital", translations: [{ language: "en", name: "South Hospital" }] },
        ]),
      },
    });
    try {
      await act(() => changeLanguage("ar"));
      await view.user.click(await screen.findByRole("button", { name: "إنشاء غرفة طوارئ" }));
      const dialog = await screen.findByRole("dialog");
      await view.user.click(within(dialog).getByRole("combobox", { name: "المستشفى" }));
      const options = await screen.findAllByRole("option");
      expect(options.map((option) => option.textContent)).toEqual(["مستشفى الشمال", "South Hospital"]);
    } finally {
      await act(() => changeLanguage("en"));
    }
  });

  it("says Loading... on its trigger until the hospitals arrive, then opens on the default centre", async () => {
    let release = () => {};
    const view = renderAccountDialog(<CreateEmergencyRoomDialog />, {
      hospitals: {
        status: 200,
        body: envelope([{ id: 5, name: "North Hospital", translations: [] }]),
        after: new Promise<void>((resolve) => (release = resolve)),
      },
    });
    expect(screen.getByRole("button", { name: "Loading..." })).toBeInTheDocument();
    act(() => release());
    const dialog = await openDialog(view);

    expect(within(dialog).getByRole("combobox", { name: "Type of Emergency Room" })).toHaveTextContent("Select type");
    expect(within(dialog).getByRole("combobox", { name: "Hospital" })).toHaveTextContent("Select hospital");
    expect(field("Latitude")).toHaveValue(24.7136);
    expect(field("Longitude")).toHaveValue(46.6753);
    expect(field("Username")).toHaveAttribute("autocomplete", "off");
    expect(field("Password")).toHaveAttribute("autocomplete", "new-password");
    expect(field("Password")).toHaveAttribute("type", "password");
    expect(await findPin()).toHaveStyle({ left: "0px", top: "0px" });
  });

  it("shows every message of an empty form at once and sends nothing", async () => {
    const view = renderAccountDialog(<CreateEmergencyRoomDialog />);
    await openDialog(view);
    await view.user.click(submitButton());

    for (const message of [
      "Please select an emergency room type",
      "Please select a hospital",
      "Username must be at least 3 characters.",
      "Password must be at least 12 characters.",
    ]) {
      expect(await screen.findByText(message)).toBeInTheDocument();
    }
    expect(field("Username")).toHaveAttribute("aria-invalid", "true");
    expect(view.service.requestsTo(`${AREA}/emergency-rooms`)).toHaveLength(0);
  });

  it("refuses an emptied latitude under its field instead of sending 0", async () => {
    const view = renderAccountDialog(<CreateEmergencyRoomDialog />);
    await openDialog(view);
    await fillValidForm(view);
    await view.user.clear(field("Latitude"));
    await view.user.click(submitButton());

    expect(await screen.findByText("Please enter a valid latitude")).toBeInTheDocument();
    expect(field("Latitude")).toHaveAttribute("aria-invalid", "true");
    expect(view.service.requestsTo(`${AREA}/emergency-rooms`)).toHaveLength(0);
  });

  it("writes a click on the map into both fields", async () => {
    const view = renderAccountDialog(<CreateEmergencyRoomDialog />);
    await openDialog(view);
    await findPin();
    act(() => clickMap(40, 50));

    await waitFor(() => expect(field("Latitude")).not.toHaveValue(24.7136));
    expect(field("Longitude")).not.toHaveValue(46.6753);
    for (const name of ["Latitude", "Longitude"]) {
      const value = Number(field(name).value);
      expect(Number(value.toFixed(6))).toBe(value);
    }
    expect(await findPin()).toHaveStyle({ left: "40px", top: "50px" });
  });

  it("moves the pin when a latitude is typed", async () => {
    const view = renderAccountDialog(<CreateEmergencyRoomDialog />);
    await openDialog(view);
    const pin = await findPin();
    await view.user.clear(field("Latitude"));
    await view.user.type(field("Latitude"), "24.7");

    // Further south is further down the map; the view stays where it opened.
    await waitFor(() => expect(parseFloat(pin.style.top)).toBeGreaterThan(0));
    expect(pin).toHaveStyle({ left: "0px" });
  });
});

describe("create dialog: saving", () => {
  it.each([
    ["the signed-in organization", { id: 7, name: "Crescent" }, 7],
    ["0 without an organization in the session", null, 0],
  ])("sends the trimmed name, the hospital as an integer and %s as owner", async (_name, organization, owner) => {
    if (organization) useSessionStore.getState().setOrganization(organization);
    const view = renderAccountDialog(<CreateEmergencyRoomDialog />);
    view.service.answer("POST", `${AREA}/emergency-rooms`, { status: 201, body: envelope({ id: 40 }) });
    await openDialog(view);
    await fillValidForm(view);
    await view.user.click(submitButton());

    expect(await screen.findByText("Emergency room created successfully")).toBeInTheDocument();
    expect(bodyOf(view, "POST", "emergency-rooms")).toEqual({
      standardTypeId: 2,
      userName: "er-north",
      password: "twelve-chars",
      hospitalId: 6,
      latitude: 24.7136,
      longitude: 46.6753,
      organizationId: owner,
    });
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(listMarkedStale(view)).toBe(true);
    expect(reportsMarkedStale(view)).toBe(true);
  });

  it("starts the next opening afresh after a creation", async () => {
    const view = renderAccountDialog(<CreateEmergencyRoomDialog />);
    view.service.answer("POST", `${AREA}/emergency-rooms`, { status: 201, body: envelope({ id: 40 }) });
    await openDialog(view);
    await fillValidForm(view);
    await view.user.clear(field("Latitude"));
    await view.user.type(field("Latitude"), "21.5");
    await view.user.click(submitButton());
    await screen.findByText("Emergency room created successfully");

    const dialog = await openDialog(view);
    expect(field("Username")).toHaveValue("");
    expect(field("Password")).toHaveValue("");
    expect(field("Latitude")).toHaveValue(24.7136);
    expect(within(dialog).getByRole("combobox", { name: "Hospital" })).toHaveTextContent("Select hospital");
  });

  it("keeps what was typed after a cancelled opening, except the password", async () => {
    const view = renderAccountDialog(<CreateEmergencyRoomDialog />);
    await openDialog(view);
    await fillValidForm(view, "er-east");
    await view.user.clear(field("Longitude"));
    await view.user.type(field("Longitude"), "39.2");
    await view.user.keyboard("{Escape}");
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());

    const dialog = await openDialog(view);
    expect(field("Username")).toHaveValue("er-east");
    expect(field("Longitude")).toHaveValue(39.2);
    expect(within(dialog).getByRole("combobox", { name: "Hospital" })).toHaveTextContent("South Hospital");
    expect(field("Password")).toHaveValue("");
  });

  // A refusal is told in the service's words when it gives any, in either kind of answer; else the HTTP text.
  it.each([
    [
      "a service error",
      {
        status: 200,
        body: {
          success: false,
          data: null,
          error: { message: "User name already taken", code: "CONFLICT", statusCode: 409 },
          meta: {},
        },
      },
      /^An error occurred: User name already taken$/,
    ],
    [
      "a rejected answer in the service's words",
      {
        status: 409,
        body: {
          success: false,
          data: null,
          error: { message: "The user name is already taken", code: "CONFLICT", statusCode: 409 },
          meta: {},
        },
      },
      /^An error occurred: The user name is already taken$/,
    ],
    [
      "a rejected answer without words",
      { status: 409, body: { success: false, data: null, meta: {} } },
      /^An error occurred: Request failed with status code 409 Conflict: POST \S+\/api\/organization\/emergency-rooms$/,
    ],
  ])("keeps the dialog, its values and a usable submit after %s", async (_name, answer, toastText) => {
    let release = () => {};
    const view = renderAccountDialog(<CreateEmergencyRoomDialog />);
    view.service.answer("POST", `${AREA}/emergency-rooms`, {
      ...answer,
      after: new Promise<void>((resolve) => (release = resolve)),
    });
    await openDialog(view);
    await fillValidForm(view);
    await view.user.click(submitButton());

    await waitFor(() => expect(submitButton()).toHaveTextContent("Creating..."));
    expect(submitButton()).toBeDisabled();
    act(() => release());

    expect(await screen.findByText(toastText)).toBeInTheDocument();
    await waitFor(() => expect(submitButton()).toBeEnabled());
    expect(submitButton()).toHaveTextContent("Create Emergency Room");
    expect(screen.getByRole("dialog")).toBeInTheDocument();
    expect(field("Username")).toHaveValue("  er-north  ");
    expect(field("Password")).toHaveValue("twelve-chars");
    expect(listMarkedStale(view)).toBe(false);
    expect(reportsMarkedStale(view)).toBe(false);
  });
});
