import { zodResolver } from "@hookform/resolvers/zod";
import { useQueryClient } from "@tanstack/react-query";
import { useForm } from "react-hook-form";
import { failureMessage, listOf, type Hospital } from "../../core";
import { Button, Dialog, DialogContent, DialogHeader, DialogTitle, Form } from "../../kit/controls";
import { directionOf, useLanguage, useTranslation } from "../../kit/localization";
import { showErrorText, showSuccessToast } from "../../kit/notifications";
import { EmergencyRoomApi, invalidateAfter, type Physician } from "../api";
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
  const queryClient = useQueryClient();
  const form = useForm<PhysicianFormValues, unknown, ValidPhysicianForm>({
    resolver: zodResolver(physicianChangesSchema),
    defaultValues: physicianFormStart(physician),
  });

  async function update(values: ValidPhysicianForm) {
    try {
      await EmergencyRoomApi.updatePhysician(physician.id, physicianInputFrom(values));
    } catch (failure) {
      showErrorText(`${t("er.physicians.edit.messages.error")}: ${failureMessage(failure)}`);
      return;
    }
    void invalidateAfter(queryClient, "physicianUpdated");
    showSuccessToast(t("er.physicians.edit.messages.success"));
    onSaved();
  }

  const busy = form.formState.isSubmitting;
  return (
    <Form {...form}>
      <form noValidate onSubmit={(event) => void form.handleSubmit(update)(event)} className="grid gap-4">
        <PhysicianFormFields kind="edit" hospitals={hospitals} />
        <Button type="submit" disabled={busy} className="w-full">
          {busy ? t("er.physicians.edit.submit.updating") : t("er.physicians.edit.submit.update")}
        </Button>
      </form>
    </Form>
  );
}

/**
 * The edit dialog of one physician, opened and closed by its caller (the row's pencil). The form
 * exists only while the dialog is open and the hospitals are in, so each opening starts from the record.
 */
export function EditPhysicianDialog({ physician, open, onOpenChange }: EditPhysicianDialogProps) {
  const { t } = useTranslation();
  const dir = directionOf(useLanguage());
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent dir={dir} aria-describedby={undefined} className="sm:max-w-[600px]">
        <DialogHeader>
          <DialogTitle>{t("er.physicians.edit.title")}</DialogTitle>
        </DialogHeader>
        <EditPhysicianBody physician={physician} onSaved={() => onOpenChange(false)} />
      </DialogContent>
    </Dialog>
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
