// @vitest-environment node
import { describe, expect, it } from "vitest";
import { caseFormSchema, caseFormStart, caseUpdateFrom, queueNumberFromText, type CaseFormValues } from "./caseForm";
import type { CaseUpdate, EmergencyCase } from "./api";

const STATUS_CHOICES = "'CANCELLED' | 'REJECTED' | 'ADMITTED' | 'WAITING_INSIDE' | 'WAITING_OUTSIDE'";

// A new case as the service sends it: no physician, no queue number yet.
const arrived: Pick<EmergencyCase, "status" | "specialistId" | "queueNumber"> = {
  status: "AWAITING_RESPONSE",
  specialistId: null,
  queueNumber: null,
};
const waiting = { status: "WAITING_OUTSIDE", specialistId: 3, queueNumber: 5 };

function messages(values: Record<string, unknown>): Record<string, string> {
  const result = caseFormSchema.safeParse(values);
  if (result.success) return {};
  return Object.fromEntries(result.error.issues.map((issue) => [String(issue.path[0]), issue.message]));
}

describe("case form rules", () => {
  // prettier-ignore
  it.each<[string, Record<string, unknown>, Record<string, string>]>([
    ["every field absent", {}, {}],
    ["a new case with nulls, started and given a status", { ...caseFormStart(arrived), status: "REJECTED" }, {}],
    ["a new case left as it arrived", caseFormStart(arrived), { status: `Invalid enum value. Expected ${STATUS_CHOICES}, received 'AWAITING_RESPONSE'` }],
    ["a status from outside the list", { status: "DISCHARGED" }, { status: `Invalid enum value. Expected ${STATUS_CHOICES}, received 'DISCHARGED'` }],
    ["a settable status", { status: "WAITING_INSIDE" }, {}],
    ["queue number 1", { queueNumber: 1 }, {}],
    ["queue number 0", { queueNumber: 0 }, { queueNumber: "Number must be greater than 0" }],
    ["a negative queue number", { queueNumber: -4 }, { queueNumber: "Number must be greater than 0" }],
    ["queue number 2.5", { queueNumber: 2.5 }, { queueNumber: "Expected integer, received float" }],
    ["the largest queue number", { queueNumber: 2_147_483_647 }, {}],
    ["a queue number one past the largest", { queueNumber: 2_147_483_648 }, { queueNumber: "Number must be less than or equal to 2147483647" }],
    ["an unreadable queue number", { queueNumber: Number.NaN }, { queueNumber: "Expected number, received nan" }],
    ["a null queue number held by the form", { queueNumber: null }, { queueNumber: "Expected number, received null" }],
    ["a null physician held by the form", { specialistId: null }, { specialistId: "Expected number, received null" }],
    ["physician 0", { specialistId: 0 }, { specialistId: "Number must be greater than 0" }],
    ["a fractional physician", { specialistId: 1.5 }, { specialistId: "Expected integer, received float" }],
    ["all three at once wrong", { specialistId: 0, status: "AWAITING_RESPONSE", queueNumber: 2.5 }, {
      specialistId: "Number must be greater than 0",
      status: `Invalid enum value. Expected ${STATUS_CHOICES}, received 'AWAITING_RESPONSE'`,
      queueNumber: "Expected integer, received float",
    }],
  ])("%s", (_name, values, expected) => {
    expect(messages(values)).toEqual(expected);
  });

  it.each<[string, Pick<EmergencyCase, "status" | "specialistId" | "queueNumber">, CaseFormValues]>([
    ["nulls from the service start as absent", arrived, { status: "AWAITING_RESPONSE" }],
    ["values start as they are", waiting, waiting],
  ])("start: %s", (_name, emergencyCase, start) => {
    expect(caseFormStart(emergencyCase)).toStrictEqual({
      specialistId: undefined,
      queueNumber: undefined,
      ...start,
    });
  });
});

describe("queue field text", () => {
  it.each<[string, string, number | undefined, number | undefined]>([
    ["a number", "12", undefined, 12],
    ["a number over one the case had", "12", 5, 12],
    ["emptied when the case had none", "", undefined, undefined],
    ["emptied when the case had one, to be refused", "", 5, 0],
    ["a fraction, to be refused", "2.5", undefined, 2.5],
  ])("%s", (_name, text, start, value) => {
    expect(queueNumberFromText(text, start)).toBe(value);
  });
});

describe("what a case update holds", () => {
  // Each row: the case when the dialog opened, what the user set, and the update sent.
  // prettier-ignore
  it.each<[string, Pick<EmergencyCase, "status" | "specialistId" | "queueNumber">, CaseFormValues, CaseUpdate]>([
    ["a new case rejected with nothing else", arrived, { status: "REJECTED" }, { status: "REJECTED" }],
    ["only a queue number given, so another desk's status stands", waiting, { queueNumber: 6 }, { queueNumber: 6 }],
    ["only a physician assigned", waiting, { specialistId: 8 }, { specialistId: 8 }],
    ["a new case given all three", arrived, { specialistId: 2, status: "ADMITTED", queueNumber: 1 }, { specialistId: 2, status: "ADMITTED", queueNumber: 1 }],
    ["nothing changed", waiting, {}, {}],
    ["fields set back to what they were", waiting, { specialistId: 3, status: "WAITING_OUTSIDE", queueNumber: 5 }, {}],
    ["the queue field left empty on a case without one", { ...arrived, status: "ADMITTED" }, { queueNumber: queueNumberFromText("", undefined) }, {}],
  ])("%s", (_name, emergencyCase, edits, update) => {
    const start = caseFormStart(emergencyCase);
    const valid = caseFormSchema.parse({ ...start, ...edits });
    expect(caseUpdateFrom(start, valid)).toStrictEqual(update);
  });
});
