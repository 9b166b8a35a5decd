import { zodResolver } from "@hookform/resolvers/zod";
import { useForm } from "react-hook-form";
import { InputField, Tabs, TabsContent, TabsList, TabsTrigger } from "../../kit/controls";
import { SaveButton, SaveDialog, SaveForm, useSaveForm } from "../../kit/dialogs";
import { directionOf, useLanguage, useTranslation } from "../../kit/localization";
import { useUpdateEmergencyRoom, useUpdateEmergencyRoomPassword } from "../api";
import { EmergencyRoomTypeField, HospitalField, LocationField, useHospitalNames } from "./AccountFormFields";
import {
  detailsFromRoom,
  emergencyRoomDetailsSchema,
  newPasswordSchema,
  type EmergencyRoomDetailsInput,
  type EmergencyRoomDetailsValues,
  type NewPasswordValues,
} from "./accountSchemas";

/** A row of the accounts list, coordinates already read as numbers. */
export interface EditableEmergencyRoom {
  id: number;
  standardTypeId: number;
  hospitalId: number;
  latitude: number;
  longitude: number;
}

export interface EditEmergencyRoomDialogProps {
  room: EditableEmergencyRoom;
  open: boolean;
  onOpenChange: (open: boolean) => void;
}

interface TabFormProps {
  room: EditableEmergencyRoom;
  onSaved: () => void;
}

function DetailsForm({ room, onSaved }: TabFormProps) {
  const { t } = useTranslation();
  const updateRoom = useUpdateEmergencyRoom();
  const hospitals = useHospitalNames();
  const form = useForm<EmergencyRoomDetailsInput, unknown, EmergencyRoomDetailsValues>({
    resolver: zodResolver(emergencyRoomDetailsSchema),
    defaultValues: detailsFromRoom(room),
  });
  const submit = useSaveForm({
    form,
    save: (values) =>
      updateRoom.mutateAsync({
        id: room.id,
        changes: {
          standardTypeId: values.standardTypeId,
          hospitalId: Number.parseInt(values.hospitalId, 10),
          latitude: values.latitude,
          longitude: values.longitude,
        },
      }),
    failureText: t("organization.emergencyRooms.messages.error"),
    successText: t("organization.emergencyRooms.messages.updateSuccess"),
    onSaved,
  });

  if (hospitals.isLoading) return <p className="py-6 text-center">{t("common.loading")}</p>;

  return (
    <SaveForm form={form} onSubmit={submit}>
      <div className="grid gap-4 sm:grid-cols-2">
        <div className="flex flex-col gap-4">
          <EmergencyRoomTypeField />
          <HospitalField />
        </div>
        <LocationField
          latitudeKey="organization.emergencyRooms.location.latitude"
          longitudeKey="organization.emergencyRooms.location.longitude"
        />
      </div>
      <SaveButton
        text={t("organization.emergencyRooms.edit.details.submit.update")}
        busyText={t("organization.emergencyRooms.edit.details.submit.updating")}
        className="w-full"
      />
    </SaveForm>
  );
}

function PasswordForm({ room, onSaved }: TabFormProps) {
  const { t } = useTranslation();
  const updatePassword = useUpdateEmergencyRoomPassword();
  const form = useForm<NewPasswordValues>({
    resolver: zodResolver(newPasswordSchema),
    defaultValues: { password: "" },
  });
  const submit = useSaveForm({
    form,
    save: (values) => updatePassword.mutateAsync({ id: room.id, password: values.password }),
    failureText: t("organization.emergencyRooms.messages.error"),
    successText: t("organization.emergencyRooms.messages.passwordSuccess"),
    onSaved,
  });

  return (
    <SaveForm form={form} onSubmit={submit}>
      <InputField
        control={form.control}
        name="password"
        label={t("organization.emergencyRooms.edit.password.new.label")}
        type="password"
        autoComplete="new-password"
        placeholder={t("organization.emergencyRooms.edit.password.new.placeholder")}
      />
      <SaveButton
        text={t("organization.emergencyRooms.edit.password.submit.update")}
        busyText={t("organization.emergencyRooms.edit.password.submit.updating")}
        className="w-full"
      />
    </SaveForm>
  );
}

/**
 * The edit dialog of one account, opened and closed by its caller (the row's pencil). Its tab forms
 * exist only while the dialog is open and their tab is shown, so each opening and each switch of
 * tab starts from the record.
 */
export function EditEmergencyRoomDialog({ room, open, onOpenChange }: EditEmergencyRoomDialogProps) {
  const { t } = useTranslation();
  const dir = directionOf(useLanguage());
  const close = () => onOpenChange(false);
  return (
    <SaveDialog
      title={t("organization.emergencyRooms.edit.title")}
      open={open}
      onOpenChange={onOpenChange}
      className="max-h-[calc(100vh-2rem)] overflow-y-auto"
    >
      <Tabs defaultValue="details" dir={dir}>
        <TabsList className="grid w-full grid-cols-2">
          <TabsTrigger value="details">{t("organization.emergencyRooms.edit.tabs.details")}</TabsTrigger>
          <TabsTrigger value="password">{t("organization.emergencyRooms.edit.tabs.password")}</TabsTrigger>
        </TabsList>
        <TabsContent value="details">
          <DetailsForm room={room} onSaved={close} />
        </TabsContent>
        <TabsContent value="password">
          <PasswordForm room={room} onSaved={close} />
        </TabsContent>
      </Tabs>
    </SaveDialog>
  );
}
