import type { BaseSyntheticEvent } from "react";
import type { DefaultValues, FieldValues, UseFormReturn } from "react-hook-form";
import { failureMessage, showErrorText, showSuccessToast } from "../notifications";

export interface SaveFormOptions<Input extends FieldValues, Values> {
  form: UseFormReturn<Input, unknown, Values>;
  /** Sends the checked values; a rejection is a save that did not happen. */
  save: (values: Values) => Promise<unknown>;
  /** The translated start of the failure notice; the failure's own words follow it. */
  failureText: string;
  successText: string;
  /** Closes the dialog once the save is done. */
  onSaved: () => void;
  /** A form that outlives its dialog starts afresh from these after a save. */
  resetTo?: DefaultValues<Input>;
}

/**
 * The submit handler of a save dialog's form. A failed save leaves the dialog open with what was
 * typed and says why in words; a done one resets the form where asked, closes and says so.
 */
export function useSaveForm<Input extends FieldValues, Values>({
  form,
  save,
  failureText,
  successText,
  onSaved,
  resetTo,
}: SaveFormOptions<Input, Values>) {
  async function saveValues(values: Values) {
    try {
      await save(values);
    } catch (failure) {
      showErrorText(`${failureText}: ${failureMessage(failure)}`);
      return;
    }
    if (resetTo) form.reset(resetTo);
    onSaved();
    showSuccessToast(successText);
  }

  return (event?: BaseSyntheticEvent) => void form.handleSubmit(saveValues)(event);
}
