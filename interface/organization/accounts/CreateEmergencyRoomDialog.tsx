import { zodResolver } from "@hookform/resolvers/zod";
import { useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { useForm } from "react-hook-form";
import {
  Button,
  Dialog,
  DialogContent,
  DialogHeader,
  DialogTitle,
  DialogTrigger,
  Form,
  InputField,
} from "../../kit/controls";
import { useShortcut } from "../../core";
import { directionOf, useLanguage, useTranslation } from "../../kit/localization";
import { showErrorText, showSuccessToast } from "../../kit/notifications";
import { invalidateAfterAccountChange, OrganizationApi } from "../api";
import {
  EmergencyRoomTypeField,
  HospitalField,
  LocationField,
  saveFailureText,
  useHospitalNames,
} from "./AccountFormFields";
import {
  newEmergencyRoomDefaults,
  newEmergencyRoomSchema,
  type NewEmergencyRoomInput,
  type NewEmergencyRoomValues,
} from "./accountSchemas";

/**
 * The create dialog with its own trigger button. Mount it once, unconditionally, in the accounts
 * list header: the form lives in this component, so what was typed survives a closed dialog for as
 * long as the list screen shows it (the password excepted), and starts afresh after a creation.
 */
export function CreateEmergencyRoomDialog() {
  const { t } = useTranslation();
  const dir = directionOf(useLanguage());
  const queryClient = useQueryClient();
  const hospitals = useHospitalNames();
  const [open, setOpen] = useState(false);
  useShortcut("create", () => setOpen(true));
  const form = useForm<NewEmergencyRoomInput, unknown, NewEmergencyRoomValues>({
    resolver: zodResolver(newEmergencyRoomSchema),
    defaultValues: newEmergencyRoomDefaults,
  });

  function changeOpen(next: boolean) {
    // A typed password must not wait in a closed dialog for whoever opens it next.
    if (!next) form.setValue("password", "");
    setOpen(next);
  }

  async function create(values: NewEmergencyRoomValues) {
    try {
      await OrganizationApi.createEmergencyRoom({
        standardTypeId: values.standardTypeId,
        userName: values.userName,
        password: values.password,
        hospitalId: Number.parseInt(values.hospitalId, 10),
        latitude: values.latitude,
        longitude: values.longitude,
      });
    } catch (failure) {
      showErrorText(saveFailureText(failure, t("organization.emergencyRooms.messages.error")));
      return;
    }
    void invalidateAfterAccountChange(queryClient);
    form.reset(newEmergencyRoomDefaults);
    setOpen(false);
    showSuccessToast(t("organization.emergencyRooms.messages.createSuccess"));
  }

  const busy = form.formState.isSubmitting;

  return (
    <Dialog open={open} onOpenChange={changeOpen}>
      <DialogTrigger asChild>
        <Button>{hospitals.isLoading ? t("common.loading") : t("organization.emergencyRooms.create")}</Button>
      </DialogTrigger>
      <DialogContent
        dir={dir}
        aria-describedby={undefined}
        className="max-h-[calc(100vh-2rem)] overflow-y-auto sm:max-w-[600px]"
      >
        <DialogHeader>
          <DialogTitle>{t("organization.emergencyRooms.form.title")}</DialogTitle>
        </DialogHeader>
        <Form {...form}>
          <form noValidate onSubmit={(event) => void form.handleSubmit(create)(event)} className="grid gap-4">
            <div className="grid gap-4 sm:grid-cols-2">
              <div className="flex flex-col gap-4">
                <EmergencyRoomTypeField />
                <HospitalField />
                <InputField
                  control={form.control}
                  name="userName"
                  label={t("organization.emergencyRooms.form.username.label")}
                  autoComplete="off"
                  placeholder={t("organization.emergencyRooms.form.username.placeholder")}
                />
                <InputField
                  control={form.control}
                  name="password"
                  label={t("organization.emergencyRooms.form.password.label")}
                  type="password"
                  autoComplete="new-password"
                  placeholder={t("organization.emergencyRooms.form.password.placeholder")}
                />
              </div>
              <LocationField
                latitudeKey="organization.emergencyRooms.form.location.latitude"
                longitudeKey="organization.emergencyRooms.form.location.longitude"
              />
            </div>
            <Button type="submit" disabled={busy} className="w-full">
              {busy
                ? t("organization.emergencyRooms.form.submit.creating")
                : t("organization.emergencyRooms.form.submit.create")}
            </Button>
          </form>
        </Form>
      </DialogContent>
    </Dialog>
  );
}
