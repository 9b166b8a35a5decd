// @vitest-environment node
import { describe, expect, it } from "vitest";
import type { ZodTypeAny } from "zod";
import {
  newPhysicianDefaults,
  newPhysicianSchema,
  physicianChangesSchema,
  physicianFormStart,
  physicianInputFrom,
} from "./physicianForm";

const valid = { drName: "Salem Ali", specialtyName: "Cardiology", hospitalId: "4" };

function messages(schema: ZodTypeAny, values: Record<string, unknown>): Record<string, string> {
  const result = schema.safeParse(values);
  if (result.success) return {};
  return Object.fromEntries(result.error.issues.map((issue) => [String(issue.path[0]), issue.message]));
}

const shortName = "Doctor name must be at least 2 characters.";
const createSpecialty = "Specialty name must be at least 3 characters.";
const editSpecialty = "specialty name must be at least 2 characters.";
const noHospital = "Please select a hospital";

describe("physician form rules", () => {
  // Each row: the field, its value, the create form's message and the edit form's.
  // prettier-ignore
  it.each<[string, string, string | undefined, string | undefined]>([
    ["drName", "Al", undefined, undefined],
    ["drName", "A", shortName, shortName],
    ["drName", "  ", shortName, shortName],
    ["drName", " A ", shortName, shortName],
    ["drName", "", shortName, shortName],
    ["specialtyName", "ENT", undefined, undefined],
    ["specialtyName", "GP", createSpecialty, undefined],
    ["specialtyName", "   ", createSpecialty, editSpecialty],
    ["specialtyName", " GP ", createSpecialty, undefined],
    ["specialtyName", "G", createSpecialty, editSpecialty],
    ["hospitalId", "", noHospital, noHospital],
  ])("%s %j", (field, value, createMessage, editMessage) => {
    const values = { ...valid, [field]: value };
    expect(messages(newPhysicianSchema, values)[field]).toBe(createMessage);
    expect(messages(physicianChangesSchema, values)[field]).toBe(editMessage);
  });

  it("shows all three messages of an empty create form at once", () => {
    expect(messages(newPhysicianSchema, newPhysicianDefaults)).toEqual({
      drName: shortName,
      specialtyName: createSpecialty,
      hospitalId: noHospital,
    });
  });

  it("sends the names trimmed and the hospital as a number", () => {
    const parsed = newPhysicianSchema.parse({
      drName: "  Salem Ali ",
      specialtyName: " Cardiology  ",
      hospitalId: "12",
    });
    expect(physicianInputFrom(parsed)).toStrictEqual({
      drName: "Salem Ali",
      specialtyName: "Cardiology",
      hospitalId: 12,
    });
  });

  it.each([
    ["a hospital", 7, "7"],
    ["no hospital", null, ""],
    ["a missing hospital", undefined, ""],
  ])("edit form starts from a physician with %s", (_name, hospitalId, start) => {
    const physician = { drName: "Salem Ali", specialtyName: "Cardiology", hospitalId };
    expect(physicianFormStart(physician)).toStrictEqual({
      drName: "Salem Ali",
      specialtyName: "Cardiology",
      hospitalId: start,
    });
  });
});
