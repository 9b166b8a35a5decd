// @vitest-environment jsdom
// @own-page: replaces kit/notifications with vi.mock, which a module cache shared with other files would not see
import { act, screen, waitFor, within } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { envelope, page, refused, type Answer } from "../../core/api/fakeService.testkit";
import { changeLanguage } from "../../kit/localization";
import { showErrorText, showErrorToast, showSuccessToast } from "../../kit/notifications";
import { emergencyRoomKeys, type Physician } from "../api";
import {
  done,
  HOSPITAL_LIST,
  namesShown,
  resetAroundEachTest,
  writes,
  type ListView,
} from "../../core/lists/listFixture.testkit";
import {
  fillOtherEntries,
  HOSPITALS,
  physician,
  PHYSICIANS,
  showPhysicians,
  staleEntries,
} from "./physicianFixture.testkit";

vi.mock("../../kit/notifications", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../../kit/notifications")>()),
  showErrorToast: vi.fn(),
  showErrorText: vi.fn(),
  showSuccessToast: vi.fn(),
}));

resetAroundEachTest(showErrorToast, showErrorText, showSuccessToast);

const SALEM = physician(7, "Dr. Salem", { specialtyName: "Neurology" });
const HUDA = physician(8, "Dr. Huda", { hospitalId: null, hospital: null });

async function listOf(rows: Physician[], options: { hospitals?: Answer[] } = {}) {
  const view = showPhysicians(options);
  view.service.answer("GET", PHYSICIANS, page(rows, 1, rows.length));
  fillOtherEntries(view);
  await namesShown(rows.map((row) => row.drName));
  return view;
}

function field(label: string) {
  return within(screen.getByRole("dialog")).getByLabelText(label) as HTMLInputElement;
}

async function typeInto(shown: ListView, label: string, text: string) {
  await shown.user.clear(field(label));
  if (text) await shown.user.type(field(label), text);
}

async function choose(shown: ListView, label: string, option: string) {
  await shown.user.click(within(screen.getByRole("dialog")).getByRole("combobox", { name: label }));
  await shown.user.click(await screen.findByRole("option", { name: option }));
}

async function openCreate(shown: ListView) {
  await shown.user.click(await screen.findByRole("button", { name: "Create Physician" }));
  return screen.findByRole("dialog", { name: "Create New Physician" });
}

async function openEdit(shown: ListView, name: string) {
  await shown.user.click(screen.getByRole("button", { name: `Edit physician ${name}` }));
  return screen.findByRole("dialog", { name: "Edit Physician" });
}

function submit(name: RegExp) {
  return within(screen.getByRole("dialog")).getByRole("button", { name });
}

describe("creating a physician", () => {
  it("says Loading... in place of its button and of the edit form until the hospitals arrive", async () => {
    let release = () => {};
    const held = new Promise<void>((resolve) => (release = resolve));
    const shown = await listOf([SALEM], { hospitals: [{ status: 200, body: envelope(HOSPITAL_LIST), after: held }] });
    expect(screen.getByRole("button", { name: "Loading..." })).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Create Physician" })).toBeNull();
    const editing = await openEdit(shown, "Dr. Salem");
    expect(editing).toHaveTextContent("Loading...");
    expect(within(editing).queryByRole("textbox")).toBeNull();
    act(() => release());
    expect(await within(editing).findByRole("textbox", { name: "Doctor Name" })).toHaveValue("Dr. Salem");
    await shown.user.keyboard("{Escape}");
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    const dialog = await openCreate(shown);
    expect(field("Doctor Name")).toHaveValue("");
    expect(field("Doctor Name")).toHaveAttribute("placeholder", "Enter doctor name");
    expect(within(dialog).getByRole("combobox", { name: "Hospital" })).toHaveTextContent("Select hospital");
    await shown.user.click(within(dialog).getByRole("combobox", { name: "Hospital" }));
    expect((await screen.findAllByRole("option")).map((option) => option.textContent)).toEqual([
      "Central Hospital",
      "East Clinic",
    ]);
  });

  it("sends the trimmed names and the hospital as a number, empties the choices, marks the figures stale, and starts afresh", async () => {
    const shown = await listOf([SALEM]);
    shown.service.answer("POST", PHYSICIANS, { status: 201, body: envelope({ id: 9 }) });
    shown.service.answer("GET", PHYSICIANS, page([physician(9, "Dr. Noura"), SALEM], 1, 2));
    await openCreate(shown);
    await typeInto(shown, "Doctor Name", "  Dr. Noura ");
    await typeInto(shown, "Specialty", " Midwifery  ");
    await choose(shown, "Hospital", "East Clinic");
    await shown.user.click(submit(/Create Physician/));

    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    expect(writes(shown, "POST")).toEqual([
      { path: PHYSICIANS, body: { drName: "Dr. Noura", specialtyName: "Midwifery", hospitalId: 3 } },
    ]);
    expect(vi.mocked(showSuccessToast).mock.calls).toEqual([["Physician created successfully"]]);
    await namesShown(["Dr. Noura", "Dr. Salem"]);
    expect(staleEntries(shown)).toEqual([
      "another page of physicians",
      "the case dialog's physicians, emptied",
      "the physician report",
    ]);
    await openCreate(shown);
    expect(field("Doctor Name")).toHaveValue("");
    expect(field("Specialty")).toHaveValue("");
  });

  it("tells a refused creation in the service's words and stays open with what was typed", async () => {
    const shown = await listOf([SALEM]);
    shown.service.answer("POST", PHYSICIANS, refused("Hospital is not in this organization"));
    await openCreate(shown);
    await typeInto(shown, "Doctor Name", "Dr. Noura");
    await typeInto(shown, "Specialty", "Midwifery");
    await choose(shown, "Hospital", "Central Hospital");
    await shown.user.click(submit(/Create Physician/));

    await waitFor(() =>
      expect(showErrorText).toHaveBeenCalledExactlyOnceWith(
        "Failed to create physician: Hospital is not in this organization",
      ),
    );
    expect(screen.getByRole("dialog", { name: "Create New Physician" })).toBeInTheDocument();
    expect(field("Doctor Name")).toHaveValue("Dr. Noura");
    await waitFor(() => expect(submit(/Create Physician/)).toBeEnabled());
    expect(showSuccessToast).not.toHaveBeenCalled();
    expect(staleEntries(shown)).toEqual([]);
  });
});

describe("editing a physician", () => {
  it("starts from the row, saves it under its own id after the rows moved, and empties the choices, marking no figure stale", async () => {
    const shown = await listOf([SALEM, HUDA]);
    await openEdit(shown, "Dr. Salem");
    expect(field("Doctor Name")).toHaveValue("Dr. Salem");
    expect(field("Specialty")).toHaveValue("Neurology");
    expect(within(screen.getByRole("dialog")).getByRole("combobox", { name: "Hospital" })).toHaveTextContent(
      "Central Hospital",
    );

    // Another desk adds a physician: the rows move under the open dialog.
    shown.service.answer("GET", PHYSICIANS, page([physician(9, "Dr. Noura"), SALEM, HUDA], 1, 3));
    await act(() => shown.queryClient.invalidateQueries({ queryKey: emergencyRoomKeys.physiciansAll() }));
    await namesShown(["Dr. Noura", "Dr. Salem", "Dr. Huda"]);

    shown.service.answer("PATCH", `${PHYSICIANS}/7`, done({ id: 7 }));
    shown.service.answer("GET", PHYSICIANS, page([physician(9, "Dr. Noura"), SALEM, HUDA], 1, 3));
    await typeInto(shown, "Doctor Name", " Dr. Salem Ali ");
    await shown.user.click(submit(/Update Physician/));

    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    expect(writes(shown, "PATCH")).toEqual([
      { path: `${PHYSICIANS}/7`, body: { drName: "Dr. Salem Ali", specialtyName: "Neurology", hospitalId: 2 } },
    ]);
    expect(vi.mocked(showSuccessToast).mock.calls).toEqual([["Physician updated successfully"]]);
    expect(staleEntries(shown)).toEqual(["another page of physicians", "the case dialog's physicians, emptied"]);
  });

  it("tells a refused change in the service's words and stays open", async () => {
    const shown = await listOf([SALEM]);
    shown.service.answer("PATCH", `${PHYSICIANS}/7`, refused("Physician not found"));
    await openEdit(shown, "Dr. Salem");
    await shown.user.click(submit(/Update Physician/));
    await waitFor(() =>
      expect(showErrorText).toHaveBeenCalledExactlyOnceWith("Failed to update physician: Physician not found"),
    );
    expect(screen.getByRole("dialog", { name: "Edit Physician" })).toBeInTheDocument();
    expect(showSuccessToast).not.toHaveBeenCalled();
  });

  it("keeps the physician's hospital and saves when the hospitals could not be loaded", async () => {
    const busy = refused("Service is busy");
    const shown = await listOf([SALEM], { hospitals: [busy, busy] });
    await screen.findByRole("button", { name: "Create Physician" });
    expect(shown.service.requestsTo(HOSPITALS)).toHaveLength(2);
    // Tried again, with its one retry, as the edit dialog opens.
    shown.service.answer("GET", HOSPITALS, busy, busy);
    shown.service.answer("PATCH", `${PHYSICIANS}/7`, done({ id: 7 }));
    shown.service.answer("GET", PHYSICIANS, page([SALEM], 1, 1));
    await openEdit(shown, "Dr. Salem");
    await shown.user.click(await screen.findByRole("button", { name: /Update Physician/ }));
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    expect(writes(shown, "PATCH")).toEqual([
      { path: `${PHYSICIANS}/7`, body: { drName: "Dr. Salem", specialtyName: "Neurology", hospitalId: 2 } },
    ]);
    expect(shown.service.requestsTo(HOSPITALS)).toHaveLength(4);
  });
});

describe("the physician forms' rules", () => {
  type Form = "create" | "edit";
  // prettier-ignore
  it.each<[string, Form, Physician, { name?: string; specialty?: string; hospital?: string }, string[]]>([
    ["a name of two spaces is refused on create", "create", SALEM, { name: "  ", specialty: "Neurology", hospital: "East Clinic" }, ["Doctor name must be at least 2 characters."]],
    ["a name of two spaces is refused on edit", "edit", SALEM, { name: "  " }, ["Doctor name must be at least 2 characters."]],
    ["a speciality of two letters is refused on create", "create", SALEM, { name: "Dr. Noura", specialty: "ENT".slice(0, 2), hospital: "East Clinic" }, ["Specialty name must be at least 3 characters."]],
    ["a speciality of two letters padded with spaces is refused on create", "create", SALEM, { name: "Dr. Noura", specialty: " EN ", hospital: "East Clinic" }, ["Specialty name must be at least 3 characters."]],
    ["a speciality of one letter padded with spaces is refused on edit", "edit", SALEM, { specialty: " E " }, ["specialty name must be at least 2 characters."]],
    ["a physician without a hospital must be given one", "edit", HUDA, {}, ["Please select a hospital"]],
    ["an empty create form says everything at once", "create", SALEM, {}, ["Doctor name must be at least 2 characters.", "Specialty name must be at least 3 characters.", "Please select a hospital"]],
  ])("%s", async (_name, form, row, typed, messages) => {
    const shown = await listOf([row]);
    if (form === "create") await openCreate(shown);
    else await openEdit(shown, row.drName);
    if (typed.name !== undefined) await typeInto(shown, "Doctor Name", typed.name);
    if (typed.specialty !== undefined) await typeInto(shown, "Specialty", typed.specialty);
    if (typed.hospital !== undefined) await choose(shown, "Hospital", typed.hospital);
    await shown.user.click(submit(form === "create" ? /Create Physician/ : /Update Physician/));

    for (const message of messages) expect(await within(screen.getByRole("dialog")).findByText(message)).toBeVisible();
    expect(writes(shown, form === "create" ? "POST" : "PATCH")).toEqual([]);
  });

  it("accepts a speciality of two letters on edit", async () => {
    const shown = await listOf([SALEM]);
    shown.service.answer("PATCH", `${PHYSICIANS}/7`, done({ id: 7 }));
    shown.service.answer("GET", PHYSICIANS, page([SALEM], 1, 1));
    await openEdit(shown, "Dr. Salem");
    await typeInto(shown, "Specialty", "GP");
    await shown.user.click(submit(/Update Physician/));
    await waitFor(() => expect(writes(shown, "PATCH")).toHaveLength(1));
    expect(writes(shown, "PATCH")[0].body).toMatchObject({ specialtyName: "GP" });
  });
});

describe("the physician dialogs in Arabic", () => {
  it("read right to left with Arabic labels and hospital names", async () => {
    await act(() => changeLanguage("ar"));
    const shown = await listOf([SALEM]);
    await shown.user.click(screen.getByRole("button", { name: "تعديل الطبيب Dr. Salem" }));
    const dialog = await screen.findByRole("dialog", { name: "تعديل بيانات الطبيب" });
    expect(dialog).toHaveAttribute("dir", "rtl");
    expect(within(dialog).getByLabelText("اسم الطبيب")).toHaveValue("Dr. Salem");
    expect(within(dialog).getByRole("combobox", { name: "المستشفى" })).toHaveTextContent("المستشفى المركزي");
    expect(within(dialog).getByRole("button", { name: "تحديث بيانات الطبيب" })).toBeInTheDocument();
  });
});
