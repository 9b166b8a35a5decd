import { z } from "zod";
import { SETTABLE_STATUSES, type CaseUpdate, type EmergencyCase } from "./api";

/** The service keeps queue numbers as 32-bit integers. */
export const MAX_QUEUE_NUMBER = 2_147_483_647;

// Messages are the form validator's standard English texts, in both languages. The status is held
// as text because a case may arrive "AWAITING_RESPONSE", which must be changed before a save.
export const caseFormSchema = z.object({
  specialistId: z.number().int().positive().optional(),
  status: z.string().pipe(z.enum(SETTABLE_STATUSES)).optional(),
  queueNumber: z
    .number()
    .int()
    .positive()
    .max(MAX_QUEUE_NUMBER, `Number must be less than or equal to ${MAX_QUEUE_NUMBER}`)
    .optional(),
});

export type CaseFormValues = z.input<typeof caseFormSchema>;
export type ValidCaseForm = z.output<typeof caseFormSchema>;

/** The dialog's start: a physician or queue number the service holds as null is simply not there yet. */
export function caseFormStart(
  emergencyCase: Pick<EmergencyCase, "specialistId" | "status" | "queueNumber">,
): CaseFormValues {
  return {
    specialistId: emergencyCase.specialistId ?? undefined,
    status: emergencyCase.status ?? undefined,
    queueNumber: emergencyCase.queueNumber ?? undefined,
  };
}

/**
 * The queue field's text as the form holds it. An emptied field is 0, which the rules refuse, when
 * the case had a number (it cannot be taken away here); when it had none, empty is still none.
 */
export function queueNumberFromText(text: string, startQueueNumber: number | undefined): number | undefined {
  if (text.trim() === "") return startQueueNumber === undefined ? undefined : 0;
  return Number(text);
}

/**
 * Only what the user changed in this dialog: a field sent as it was read when the dialog opened
 * would overwrite whatever another desk has set since.
 */
export function caseUpdateFrom(start: CaseFormValues, values: ValidCaseForm): CaseUpdate {
  const update: CaseUpdate = {};
  if (values.specialistId !== undefined && values.specialistId !== start.specialistId) {
    update.specialistId = values.specialistId;
  }
  if (values.status !== undefined && values.status !== start.status) update.status = values.status;
  if (values.queueNumber !== undefined && values.queueNumber !== start.queueNumber) {
    update.queueNumber = values.queueNumber;
  }
  return update;
}
