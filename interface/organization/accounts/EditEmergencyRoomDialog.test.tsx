// @vitest-environment jsdom
import { act, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { envelope } from "../../core/api/fakeService.testkit";
import { changeLanguage } from "../../kit/localization";
import {
  AREA,
  bodyOf,
  choose,
  clickMap,
  field,
  findPin,
  HOSPITALS,
  listMarkedStale,
  reportsMarkedStale,
  renderAccountDialog,
} from "./accountFixture.testkit";
import { EditEmergencyRoomDialog, type EditableEmergencyRoom } from "./EditEmergencyRoomDialog";

const ROOM: EditableEmergencyRoom = { id: 9, standardTypeId: 3, hospitalId: 5, latitude: 21.5, longitude: 39.2 };

function renderEdit(room: EditableEmergencyRoom = ROOM, options?: Parameters<typeof renderAccountDialog>[1]) {
  const onOpenChange = vi.fn();
  const view = renderAccountDialog(<EditEmergencyRoomDialog room={room} open onOpenChange={onOpenChange} />, options);
  return { ...view, onOpenChange };
}

function dialog() {
  return screen.getByRole("dialog", { name: "Edit Emergency Room" });
}

function submit(name: RegExp) {
  return within(dialog()).getByRole("button", { name });
}

beforeAll(async () => {
  await changeLanguage("en");
});
afterEach(() => {
  vi.unstubAllGlobals();
});

describe("edit dialog: details tab", () => {
  it("says only Loading... until the hospitals arrive, then starts from the record", async () => {
    let release = () => {};
    renderEdit(ROOM, {
      hospitals: {
        status: 200,
        body: envelope(HOSPITALS),
        after: new Promise<void>((resolve) => (release = resolve)),
      },
    });
    expect(within(dialog()).getByRole("tab", { name: "Details" })).toHaveAttribute("aria-selected", "true");
    expect(within(dialog()).getByText("Loading...")).toBeInTheDocument();
    expect(within(dialog()).queryByRole("combobox")).toBeNull();
    act(() => release());

    const hospital = await within(dialog()).findByRole("combobox", { name: "Hospital" });
    expect(hospital).toHaveTextContent("North Hospital");
    await waitFor(() =>
      expect(within(dialog()).getByRole("combobox", { name: "Type of Emergency Room" })).toHaveTextContent(
        "Paediatric",
      ),
    );
    expect(field("Latitude")).toHaveValue(21.5);
    expect(field("Longitude")).toHaveValue(39.2);
    expect(await findPin()).toHaveStyle({ left: "0px", top: "0px" });
  });

  it.each([
    ["an unreadable latitude", { latitude: Number.NaN }],
    ["an infinite longitude", { longitude: Number.NEGATIVE_INFINITY }],
  ])("opens on the default centre for %s", async (_name, coordinates) => {
    renderEdit({ ...ROOM, ...coordinates });
    await within(dialog()).findByRole("combobox", { name: "Hospital" });
    expect(field("Latitude")).toHaveValue(24.7136);
    expect(field("Longitude")).toHaveValue(46.6753);
  });

  it("sends only the four changed fields, marks the list stale and closes", async () => {
    const view = renderEdit();
    view.service.answer("PATCH", `${AREA}/emergency-rooms/9`, { status: 200, body: envelope({ id: 9 }) });
    await within(dialog()).findByRole("combobox", { name: "Hospital" });
    await choose(view.user, "Hospital", "South Hospital");
    await choose(view.user, "Type of Emergency Room", "General");
    await view.user.click(submit(/Update Emergency Room/));

    expect(await screen.findByText("Emergency room updated successfully")).toBeInTheDocument();
    expect(bodyOf(view, "PATCH", "emergency-rooms/9")).toEqual({
      standardTypeId: 2,
      hospitalId: 6,
      latitude: 21.5,
      longitude: 39.2,
    });
    expect(view.onOpenChange).toHaveBeenCalledExactlyOnceWith(false);
    expect(listMarkedStale(view)).toBe(true);
    expect(reportsMarkedStale(view)).toBe(true);
  });

  it("writes a map click into both fields", async () => {
    const view = renderEdit();
    view.service.answer("PATCH", `${AREA}/emergency-rooms/9`, { status: 200, body: envelope({ id: 9 }) });
    await findPin();
    act(() => clickMap(30, -40));

    await waitFor(() => expect(field("Latitude")).not.toHaveValue(21.5));
    const [latitude, longitude] = [Number(field("Latitude").value), Number(field("Longitude").value)];
    expect(latitude).toBeGreaterThan(21.5);
    expect(longitude).toBeGreaterThan(39.2);
    await view.user.click(submit(/Update Emergency Room/));
    await screen.findByText("Emergency room updated successfully");
    expect(bodyOf(view, "PATCH", "emergency-rooms/9")).toMatchObject({ latitude, longitude });
  });

  it("refuses an emptied longitude and sends nothing", async () => {
    const view = renderEdit();
    await within(dialog()).findByRole("combobox", { name: "Hospital" });
    await view.user.clear(field("Longitude"));
    await view.user.click(submit(/Update Emergency Room/));

    expect(await within(dialog()).findByText("Please enter a valid longitude")).toBeInTheDocument();
    expect(view.service.requestsTo(`${AREA}/emergency-rooms/9`)).toHaveLength(0);
  });

  it("stays open and usable after a refused change, with the failure in words", async () => {
    const view = renderEdit();
    const error = { message: "Hospital not found", code: "NOT_FOUND", statusCode: 404 };
    view.service.answer("PATCH", `${AREA}/emergency-rooms/9`, {
      status: 200,
      body: { success: false, data: null, error, meta: {} },
    });
    await within(dialog()).findByRole("combobox", { name: "Hospital" });
    await view.user.click(submit(/Update Emergency Room/));

    expect(await screen.findByText("An error occurred: Hospital not found")).toBeInTheDocument();
    await waitFor(() => expect(submit(/Update Emergency Room/)).toBeEnabled());
    expect(view.onOpenChange).not.toHaveBeenCalled();
    expect(listMarkedStale(view)).toBe(false);
    expect(reportsMarkedStale(view)).toBe(false);
  });
});

describe("edit dialog: password tab", () => {
  async function openPasswordTab(view: ReturnType<typeof renderEdit>) {
    await view.user.click(within(dialog()).getByRole("tab", { name: "Password" }));
    return within(dialog()).findByLabelText("New Password");
  }

  it.each([
    ["Abcdefghij1", "Password must be at least 12 characters long"],
    ["abcdefghijkl", "Password must contain at least one uppercase letter"],
  ])("refuses %j with %s and sends nothing", async (password, message) => {
    const view = renderEdit();
    await view.user.type(await openPasswordTab(view), password);
    await view.user.click(submit(/Update Password/));

    expect(await within(dialog()).findByText(message)).toBeInTheDocument();
    expect(view.service.requestsTo(`${AREA}/emergency-rooms/9/password`)).toHaveLength(0);
  });

  it("sends the new password alone, reloads nothing and closes", async () => {
    const view = renderEdit();
    view.service.answer("PATCH", `${AREA}/emergency-rooms/9/password`, { status: 200, body: envelope(null) });
    const input = await openPasswordTab(view);
    expect(input).toHaveAttribute("autocomplete", "new-password");
    expect(input).toHaveAttribute("type", "password");
    await view.user.type(input, "Abcdefghijk1");
    await view.user.click(submit(/Update Password/));

    expect(await screen.findByText("Password updated successfully")).toBeInTheDocument();
    expect(bodyOf(view, "PATCH", "emergency-rooms/9/password")).toEqual({ password: "Abcdefghijk1" });
    expect(view.onOpenChange).toHaveBeenCalledExactlyOnceWith(false);
    expect(listMarkedStale(view)).toBe(false);
    expect(reportsMarkedStale(view)).toBe(false);
  });

  it("starts each visit of a tab afresh", async () => {
    const view = renderEdit();
    await view.user.type(await openPasswordTab(view), "half-typed");
    await view.user.click(within(dialog()).getByRole("tab", { name: "Details" }));
    await within(dialog()).findByRole("combobox", { name: "Hospital" });
    await view.user.clear(field("Latitude"));
    await view.user.type(field("Latitude"), "10");

    expect(await openPasswordTab(view)).toHaveValue("");
    await view.user.click(within(dialog()).getByRole("tab", { name: "Details" }));
    expect(await within(dialog()).findByLabelText("Latitude")).toHaveValue(21.5);
  });
});
