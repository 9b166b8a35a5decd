import { zodResolver } from "@hookform/resolvers/zod";
import { useQueryClient } from "@tanstack/react-query";
import { Plus } from "lucide-react";
import { useState } from "react";
import { useForm } from "react-hook-form";
import { failureMessage, listOf, useShortcut } from "../../core";
import { Button, Dialog, DialogContent, DialogHeader, DialogTitle, DialogTrigger, Form } from "../../kit/controls";
import { directionOf, useLanguage, useTranslation } from "../../kit/localization";
import { showErrorText, showSuccessToast } from "../../kit/notifications";
import { EmergencyRoomApi, invalidateAfter } from "../api";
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
  const dir = directionOf(useLanguage());
  const queryClient = useQueryClient();
  const hospitals = useHospitalChoices();
  const [open, setOpen] = useState(false);
  useShortcut("create", () => setOpen(true));
  const form = useForm<PhysicianFormValues, unknown, ValidPhysicianForm>({
    resolver: zodResolver(newPhysicianSchema),
    defaultValues: newPhysicianDefaults,
  });

  async function create(values: ValidPhysicianForm) {
    try {
      await EmergencyRoomApi.createSpecialist(physicianInputFrom(values));
    } catch (failure) {
      showErrorText(`${t("er.physicians.create.messages.error")}: ${failureMessage(failure)}`);
      return;
    }
    void invalidateAfter(queryClient, "physicianCreated");
    form.reset(newPhysicianDefaults);
    setOpen(false);
    showSuccessToast(t("er.physicians.create.messages.success"));
  }

  const busy = form.formState.isSubmitting;

  return (
    <Dialog open={open} onOpenChange={setOpen}>
      <DialogTrigger asChild>
        {hospitals.isLoading ? (
          <Button>{t("common.loading")}</Button>
        ) : (
          <Button>
            {t("er.physicians.create.button")}
            <Plus aria-hidden="true" className="size-4" />
          </Button>
        )}
      </DialogTrigger>
      <DialogContent dir={dir} aria-describedby={undefined} className="sm:max-w-[600px]">
        <DialogHeader>
          <DialogTitle>{t("er.physicians.create.title")}</DialogTitle>
        </DialogHeader>
        <Form {...form}>
          <form noValidate onSubmit={(event) => void form.handleSubmit(create)(event)} className="grid gap-4">
            <PhysicianFormFields kind="create" hospitals={listOf(hospitals.data)} />
            <Button type="submit" disabled={busy} className="w-full">
              {busy ? t("er.physicians.create.submit.creating") : t("er.physicians.create.submit.create")}
            </Button>
          </form>
        </Form>
      </DialogContent>
    </Dialog>
  );
}
