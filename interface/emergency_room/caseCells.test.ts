// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  caseCells,
  caseStatusBadge,
  hospitalName,
  physicianHospitalName,
  specialistLabel,
  type CaseCells,
} from "./caseCells";
import type { EmergencyCase } from "./api";

const sara = {
  nationalId: "1029384756",
  dateOfBirth: "2000-06-15",
  translations: [
    { language: "en", firstName: "Sara", lastName: "Hamad" },
    { language: "ar", firstName: "سارة", lastName: "حمد" },
  ],
};
const omar = { age: 7, translations: [{ language: "en", firstName: "Omar", lastName: "Hamad" }] };

const base: EmergencyCase = {
  id: 1,
  status: "WAITING_INSIDE",
  specialistId: 3,
  specialist: { drName: "Dr. Salem" },
  queueNumber: 4,
  symptoms: "Chest pain",
  location: "Gate 2",
  createdAt: "2025-03-05T14:07:00",
  patient: sara,
};
const baseCells: CaseCells = {
  name: "Sara Hamad",
  nationalId: "1029384756",
  symptoms: "Chest pain",
  age: "25 years old",
  location: "Gate 2",
  physician: "Dr. Salem",
  createdAt: "05-03-2025 14:07",
};

beforeEach(() => {
  vi.useFakeTimers({ now: new Date(2025, 5, 15, 12, 0) });
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("case row cells", () => {
  // Each row: what differs from the base case, the language, and what differs in its cells.
  // prettier-ignore
  it.each<[string, Partial<EmergencyCase>, string, Partial<CaseCells>]>([
    ["a patient in English", {}, "en", {}],
    ["a patient in Arabic", {}, "ar", { name: "سارة حمد", age: "25 سنة" }],
    ["a family member before the patient, with its bare age", { familyMember: omar }, "en", { name: "Omar Hamad", age: "7" }],
    ["a newborn family member", { familyMember: { ...omar, age: 0 } }, "en", { name: "Omar Hamad", age: "0" }],
    ["a family member without the language's name, never the patient's", { familyMember: omar }, "ar", { name: "N/A", age: "7" }],
    ["a patient without the language's name", { patient: { ...sara, translations: [sara.translations[1]] } }, "en", { name: "N/A" }],
    ["no patient at all", { patient: null }, "en", { name: "N/A", nationalId: "N/A", age: "N/A" }],
    ["no date of birth or national ID", { patient: { ...sara, dateOfBirth: null, nationalId: undefined } }, "en", { nationalId: "N/A", age: "N/A" }],
    ["an unreadable date of birth", { patient: { ...sara, dateOfBirth: "someday" } }, "ar", { name: "سارة حمد", age: "عمر غير صالح" }],
    ["no symptoms, location or physician", { symptoms: null, location: "", specialist: null }, "en", { symptoms: "N/A", location: "N/A", physician: "N/A" }],
    ["an arrival at night", { createdAt: "2025-03-05T02:07:00" }, "en", { createdAt: "05-03-2025 02:07" }],
    ["no arrival time", { createdAt: undefined }, "ar", { name: "سارة حمد", age: "25 سنة", createdAt: "-" }],
  ])("%s", (_name, changes, language, cellChanges) => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    expect(caseCells({ ...base, ...changes }, language)).toStrictEqual({ ...baseCells, ...cellChanges });
  });
});

describe("status badge", () => {
  it.each([
    ["CANCELLED", "error"],
    ["REJECTED", "error"],
    ["ADMITTED", "success"],
    ["WAITING_INSIDE", "info"],
    ["WAITING_OUTSIDE", "info"],
    ["AWAITING_RESPONSE", "warning"],
    ["DISCHARGED", "default"],
    ["toString", "default"],
  ])("%s: %s", (status, variant) => {
    expect(caseStatusBadge(status)).toStrictEqual({ variant, labelKey: `er.patients.status.${status}` });
  });
});

describe("choice and hospital labels", () => {
  const north = {
    translations: [
      { language: "ar", name: "الشمال" },
      { language: "en", name: "North" },
    ],
  };

  // prettier-ignore
  it.each<[string, () => string, string]>([
    ["a hospital in English", () => hospitalName(north, "en"), "North"],
    ["a hospital in Arabic", () => hospitalName(north, "ar"), "الشمال"],
    ["a hospital without names", () => hospitalName({ translations: [] }, "en"), "N/A"],
    ["no hospital", () => hospitalName(null, "en"), "N/A"],
    ["a physician's hospital", () => physicianHospitalName({ id: 1, drName: "a", specialtyName: "b", hospital: north }, "ar"), "الشمال"],
    ["a physician without a hospital", () => physicianHospitalName({ id: 1, drName: "a", specialtyName: "b" }, "ar"), "N/A"],
    ["a physician choice", () => specialistLabel({ id: 3, drName: "Dr. Salem", specialtyName: "Cardiology" }), "Dr. Salem - Cardiology"],
  ])("%s", (_name, label, expected) => {
    expect(label()).toBe(expected);
  });
});
