import { zodResolver } from "@hookform/resolvers/zod";
import { useQuery } from "@tanstack/react-query";
import { useState } from "react";
import { useForm, useFormContext } from "react-hook-form";
import { listOf } from "../../core";
import { FormControl, FormField, FormItem, FormLabel, FormMessage, Input, SelectField } from "../../kit/controls";
import { SaveButton, SaveDialog, SaveForm, useSaveForm } from "../../kit/dialogs";
import { useTranslation } from "../../kit/localization";
import { specialistLabel } from "../caseCells";
import {
  caseFormSchema,
  caseFormStart,
  caseUpdateFrom,
  queueNumberFromText,
  type CaseFormValues,
  type ValidCaseForm,
} from "../caseForm";
import {
  emergencyRoomQueries,
  SETTABLE_STATUSES,
  useUpdateCase,
  type EmergencyCase,
  type SpecialistName,
} from "../api";

const FIELD = "er.patients.edit.form";

function PhysicianField({ specialists }: { specialists: readonly SpecialistName[] }) {
  const { t } = useTranslation();
  const { control } = useFormContext<CaseFormValues>();
  return (
    <SelectField
      control={control}
      name="specialistId"
      label={t(`${FIELD}.physician.label`)}
      placeholder={t(`${FIELD}.physician.placeholder`)}
      options={specialists.map((specialist) => ({ value: String(specialist.id), label: specialistLabel(specialist) }))}
      // A physician no longer offered (deleted since) shows the placeholder rather than a blank choice.
      toChoice={(id) => (specialists.some((specialist) => specialist.id === id) ? String(id) : "")}
      fromChoice={(choice) => Number(choice)}
    />
  );
}

function StatusField() {
  const { t } = useTranslation();
  const { control } = useFormContext<CaseFormValues>();
  return (
    <SelectField
      control={control}
      name="status"
      label={t(`${FIELD}.status.label`)}
      placeholder={t(`${FIELD}.status.placeholder`)}
      options={SETTABLE_STATUSES.map((status) => ({ value: status, label: t(`er.patients.status.${status}`) }))}
      // A case awaiting a response shows the placeholder: the desk has to choose what happens to it.
      toChoice={(status) => (SETTABLE_STATUSES.some((settable) => settable === status) ? (status as string) : "")}
    />
  );
}

// The field keeps the text as typed ("", "0", "07"); the form holds the number the rules judge.
function QueueNumberField({ startQueueNumber }: { startQueueNumber: number | undefined }) {
  const { t } = useTranslation();
  const { control } = useFormContext<CaseFormValues>();
  const [text, setText] = useState(startQueueNumber === undefined ? "" : String(startQueueNumber));
  return (
    <FormField
      control={control}
      name="queueNumber"
      render={({ field }) => (
        <FormItem>
          <FormLabel>{t(`${FIELD}.queueNumber.label`)}</FormLabel>
          <FormControl>
            <Input
              ref={field.ref}
              name={field.name}
              onBlur={field.onBlur}
              type="number"
              inputMode="numeric"
              autoComplete="off"
              placeholder={t(`${FIELD}.queueNumber.placeholder`)}
              value={text}
              onChange={(event) => {
                setText(event.target.value);
                field.onChange(queueNumberFromText(event.target.value, startQueueNumber));
              }}
            />
          </FormControl>
          <FormMessage />
        </FormItem>
      )}
    />
  );
}

interface EditCaseFormProps {
  emergencyCase: EmergencyCase;
  specialists: readonly SpecialistName[];
  onSaved: () => void;
}

function EditCaseForm({ emergencyCase, specialists, onSaved }: EditCaseFormProps) {
  const { t } = useTranslation();
  const updateCase = useUpdateCase();
  // The case as the dialog found it: only what differs from it is sent.
  const [start] = useState(() => caseFormStart(emergencyCase));
  const form = useForm<CaseFormValues, unknown, ValidCaseForm>({
    resolver: zodResolver(caseFormSchema),
    defaultValues: start,
  });
  const submit = useSaveForm({
    form,
    save: (values) => updateCase.mutateAsync({ id: emergencyCase.id, update: caseUpdateFrom(start, values) }),
    failureText: t("er.patients.edit.messages.error"),
    successText: t("er.patients.edit.messages.success"),
    onSaved,
  });

  return (
    <SaveForm form={form} onSubmit={submit}>
      <PhysicianField specialists={specialists} />
      <StatusField />
      <QueueNumberField startQueueNumber={start.queueNumber} />
      {/* At the right-hand edge in both languages: a physical margin, not one that follows the direction. */}
      <div className="flex">
        <SaveButton text={t(`${FIELD}.submit.update`)} busyText={t(`${FIELD}.submit.updating`)} className="ml-auto" />
      </div>
    </SaveForm>
  );
}

function EditCaseBody({ emergencyCase, onSaved }: { emergencyCase: EmergencyCase; onSaved: () => void }) {
  const { t } = useTranslation();
  // A failed load leaves the physician select empty; the call has told the user why.
  const specialists = useQuery(emergencyRoomQueries.specialistsNames());
  if (specialists.isLoading) return <p className="py-6 text-center">{t("common.loading")}</p>;
  return (
    <EditCaseForm
      key={emergencyCase.id}
      emergencyCase={emergencyCase}
      specialists={listOf(specialists.data)}
      onSaved={onSaved}
    />
  );
}

export interface EditCaseDialogProps {
  /** The case whose pencil was pressed; the update goes to its id whatever the list shows by then. */
  emergencyCase: EmergencyCase;
  open: boolean;
  onOpenChange: (open: boolean) => void;
}

/**
 * The edit dialog of one case, opened and closed by its caller. The form exists only while the
 * dialog is open and the physicians are in, and the list's refreshes never reach it: what the
 * user typed stays until the dialog closes.
 */
export function EditCaseDialog({ emergencyCase, open, onOpenChange }: EditCaseDialogProps) {
  const { t } = useTranslation();
  return (
    <SaveDialog title={t("er.patients.edit.title")} open={open} onOpenChange={onOpenChange}>
      <EditCaseBody emergencyCase={emergencyCase} onSaved={() => onOpenChange(false)} />
    </SaveDialog>
  );
}
