import { zodResolver } from "@hookform/resolvers/zod";
import { Plus } from "lucide-react";
import { useState } from "react";
import { useForm } from "react-hook-form";
import { listOf, useShortcut } from "../../core";
import { Button } from "../../kit/controls";
import { SaveButton, SaveDialog, SaveForm, useSaveForm } from "../../kit/dialogs";
import { useTranslation } from "../../kit/localization";
import { useCreatePhysician } from "../api";
import {
  newPhysicianDefaults,
  newPhysicianSchema,
  physicianInputFrom,
  type PhysicianFormValues,
  type ValidPhysicianForm,
} from "../physicianForm";
import { PhysicianFormFields, useHospitalChoices } from "./PhysicianFormFields";

/**
 * The create dialog with its own trigger. Mount it once in the list header: the form lives here, so
 * what was typed survives a closed dialog while the list is shown, and starts afresh after a creation.
 */
export function CreatePhysicianDialog() {
  const { t } = useTranslation();
  const createPhysician = useCreatePhysician();
  const hospitals = useHospitalChoices();
  const [open, setOpen] = useState(false);
  useShortcut("create", () => setOpen(true));
  const form = useForm<PhysicianFormValues, unknown, ValidPhysicianForm>({
    resolver: zodResolver(newPhysicianSchema),
    defaultValues: newPhysicianDefaults,
  });
  const submit = useSaveForm({
    form,
    save: (values) => createPhysician.mutateAsync(physicianInputFrom(values)),
    failureText: t("er.physicians.create.messages.error"),
    successText: t("er.physicians.create.messages.success"),
    onSaved: () => setOpen(false),
    resetTo: newPhysicianDefaults,
  });

  const trigger = hospitals.isLoading ? (
    <Button>{t("common.loading")}</Button>
  ) : (
    <Button>
      {t("er.physicians.create.button")}
      <Plus aria-hidden="true" className="size-4" />
    </Button>
  );

  return (
    <SaveDialog title={t("er.physicians.create.title")} open={open} onOpenChange={setOpen} trigger={trigger}>
      <SaveForm form={form} onSubmit={submit}>
        <PhysicianFormFields kind="create" hospitals={listOf(hospitals.data)} />
        <SaveButton
          text={t("er.physicians.create.submit.create")}
          busyText={t("er.physicians.create.submit.creating")}
          className="w-full"
        />
      </SaveForm>
    </SaveDialog>
  );
}
