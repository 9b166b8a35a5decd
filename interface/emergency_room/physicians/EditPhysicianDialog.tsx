import { zodResolver } from "@hookform/resolvers/zod";
import { useForm } from "react-hook-form";
import { listOf, type Hospital } from "../../core";
import { SaveButton, SaveDialog, SaveForm, useSaveForm } from "../../kit/dialogs";
import { useTranslation } from "../../kit/localization";
import { useUpdatePhysician, type Physician } from "../api";
import {
  physicianChangesSchema,
  physicianFormStart,
  physicianInputFrom,
  type PhysicianFormValues,
  type ValidPhysicianForm,
} from "../physicianForm";
import { PhysicianFormFields, useHospitalChoices } from "./PhysicianFormFields";

export interface EditPhysicianDialogProps {
  /** The physician whose pencil was pressed; the save goes to this id whatever the list shows by then. */
  physician: Physician;
  open: boolean;
  onOpenChange: (open: boolean) => void;
}

interface EditPhysicianFormProps {
  physician: Physician;
  hospitals: readonly Hospital[];
  onSaved: () => void;
}

function EditPhysicianForm({ physician, hospitals, onSaved }: EditPhysicianFormProps) {
  const { t } = useTranslation();
  const updatePhysician = useUpdatePhysician();
  const form = useForm<PhysicianFormValues, unknown, ValidPhysicianForm>({
    resolver: zodResolver(physicianChangesSchema),
    defaultValues: physicianFormStart(physician),
  });
  const submit = useSaveForm({
    form,
    save: (values) => updatePhysician.mutateAsync({ id: physician.id, input: physicianInputFrom(values) }),
    failureText: t("er.physicians.edit.messages.error"),
    successText: t("er.physicians.edit.messages.success"),
    onSaved,
  });

  return (
    <SaveForm form={form} onSubmit={submit}>
      <PhysicianFormFields kind="edit" hospitals={hospitals} />
      <SaveButton
        text={t("er.physicians.edit.submit.update")}
        busyText={t("er.physicians.edit.submit.updating")}
        className="w-full"
      />
    </SaveForm>
  );
}

/**
 * The edit dialog of one physician, opened and closed by its caller (the row's pencil). The form
 * exists only while the dialog is open and the hospitals are in, so each opening starts from the record.
 */
export function EditPhysicianDialog({ physician, open, onOpenChange }: EditPhysicianDialogProps) {
  const { t } = useTranslation();
  return (
    <SaveDialog title={t("er.physicians.edit.title")} open={open} onOpenChange={onOpenChange}>
      <EditPhysicianBody physician={physician} onSaved={() => onOpenChange(false)} />
    </SaveDialog>
  );
}

function EditPhysicianBody({ physician, onSaved }: { physician: Physician; onSaved: () => void }) {
  const { t } = useTranslation();
  const hospitals = useHospitalChoices();
  if (hospitals.isLoading) return <p className="py-6 text-center">{t("common.loading")}</p>;
  return (
    <EditPhysicianForm key={physician.id} physician={physician} hospitals={listOf(hospitals.data)} onSaved={onSaved} />
  );
}
