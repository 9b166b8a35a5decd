import { z } from "zod";
import type { Physician, PhysicianInput } from "./api";

// Messages are fixed English in both languages. Names are checked and sent trimmed: a name of
// spaces would otherwise pass the length rule and list a physician nobody can recognise.
const drName = z.string().trim().min(2, "Doctor name must be at least 2 characters.");
const hospitalId = z.string().min(1, "Please select a hospital");

export const newPhysicianSchema = z.object({
  drName,
  specialtyName: z.string().trim().min(3, "Specialty name must be at least 3 characters."),
  hospitalId,
});

export const physicianChangesSchema = z.object({
  drName,
  specialtyName: z.string().trim().min(2, "specialty name must be at least 2 characters."),
  hospitalId,
});

/** All three fields are text; the hospital is its id as decimal text, empty until one is chosen. */
export type PhysicianFormValues = z.input<typeof newPhysicianSchema>;
export type ValidPhysicianForm = z.output<typeof newPhysicianSchema>;

export const newPhysicianDefaults: PhysicianFormValues = { drName: "", specialtyName: "", hospitalId: "" };

export function physicianFormStart(physician: Pick<Physician, "drName" | "specialtyName" | "hospitalId">) {
  return {
    drName: physician.drName,
    specialtyName: physician.specialtyName,
    hospitalId: physician.hospitalId === undefined || physician.hospitalId === null ? "" : String(physician.hospitalId),
  } satisfies PhysicianFormValues;
}

export function physicianInputFrom(values: ValidPhysicianForm): PhysicianInput {
  return {
    drName: values.drName,
    specialtyName: values.specialtyName,
    hospitalId: Number.parseInt(values.hospitalId, 10),
  };
}
