import { zodResolver } from "@hookform/resolvers/zod";
import { useState } from "react";
import { useForm } from "react-hook-form";
import { useShortcut } from "../../core";
import { Button, InputField } from "../../kit/controls";
import { SaveButton, SaveDialog, SaveForm, useSaveForm } from "../../kit/dialogs";
import { useTranslation } from "../../kit/localization";
import { useCreateEmergencyRoom } from "../api";
import { EmergencyRoomTypeField, HospitalField, LocationField, useHospitalNames } from "./AccountFormFields";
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
  const createRoom = useCreateEmergencyRoom();
  const hospitals = useHospitalNames();
  const [open, setOpen] = useState(false);
  useShortcut("create", () => setOpen(true));
  const form = useForm<NewEmergencyRoomInput, unknown, NewEmergencyRoomValues>({
    resolver: zodResolver(newEmergencyRoomSchema),
    defaultValues: newEmergencyRoomDefaults,
  });
  const submit = useSaveForm({
    form,
    save: (values) =>
      createRoom.mutateAsync({
        standardTypeId: values.standardTypeId,
        userName: values.userName,
        password: values.password,
        hospitalId: Number.parseInt(values.hospitalId, 10),
        latitude: values.latitude,
        longitude: values.longitude,
      }),
    failureText: t("organization.emergencyRooms.messages.error"),
    successText: t("organization.emergencyRooms.messages.createSuccess"),
    onSaved: () => setOpen(false),
    resetTo: newEmergencyRoomDefaults,
  });

  function changeOpen(next: boolean) {
    // A typed password must not wait in a closed dialog for whoever opens it next.
    if (!next) form.setValue("password", "");
    setOpen(next);
  }

  return (
    <SaveDialog
      title={t("organization.emergencyRooms.form.title")}
      open={open}
      onOpenChange={changeOpen}
      trigger={<Button>{hospitals.isLoading ? t("common.loading") : t("organization.emergencyRooms.create")}</Button>}
      className="max-h-[calc(100vh-2rem)] overflow-y-auto"
    >
      <SaveForm form={form} onSubmit={submit}>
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
        <SaveButton
          text={t("organization.emergencyRooms.form.submit.create")}
          busyText={t("organization.emergencyRooms.form.submit.creating")}
          className="w-full"
        />
      </SaveForm>
    </SaveDialog>
  );
}
