import { zodResolver } from "@hookform/resolvers/zod";
import { useQueryClient } from "@tanstack/react-query";
import { useForm } from "react-hook-form";
import {
  Button,
  Dialog,
  DialogContent,
  DialogHeader,
  DialogTitle,
  Form,
  InputField,
  Tabs,
  TabsContent,
  TabsList,
  TabsTrigger,
} from "../../kit/controls";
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
  const queryClient = useQueryClient();
  const hospitals = useHospitalNames();
  const form = useForm<EmergencyRoomDetailsInput, unknown, EmergencyRoomDetailsValues>({
    resolver: zodResolver(emergencyRoomDetailsSchema),
    defaultValues: detailsFromRoom(room),
  });

  async function update(values: EmergencyRoomDetailsValues) {
    try {
      await OrganizationApi.updateEmergencyRoom(room.id, {
        standardTypeId: values.standardTypeId,
        hospitalId: Number.parseInt(values.hospitalId, 10),
        latitude: values.latitude,
        longitude: values.longitude,
      });
    } catch (failure) {
      showErrorText(saveFailureText(failure, t("organization.emergencyRooms.messages.error")));
      return;
    }
    void invalidateAfterAccountChange(queryClient);
    showSuccessToast(t("organization.emergencyRooms.messages.updateSuccess"));
    onSaved();
  }

  if (hospitals.isLoading) return <p className="py-6 text-center">{t("common.loading")}</p>;

  const busy = form.formState.isSubmitting;
  return (
    <Form {...form}>
      <form noValidate onSubmit={(event) => void form.handleSubmit(update)(event)} className="grid gap-4">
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
        <Button type="submit" disabled={busy} className="w-full">
          {busy
            ? t("organization.emergencyRooms.edit.details.submit.updating")
            : t("organization.emergencyRooms.edit.details.submit.update")}
        </Button>
      </form>
    </Form>
  );
}

function PasswordForm({ room, onSaved }: TabFormProps) {
  const { t } = useTranslation();
  const form = useForm<NewPasswordValues>({
    resolver: zodResolver(newPasswordSchema),
    defaultValues: { password: "" },
  });

  // Nothing to reload: the list shows no password.
  async function update(values: NewPasswordValues) {
    try {
      await OrganizationApi.updateEmergencyRoomPassword(room.id, values.password);
    } catch (failure) {
      showErrorText(saveFailureText(failure, t("organization.emergencyRooms.messages.error")));
      return;
    }
    showSuccessToast(t("organization.emergencyRooms.messages.passwordSuccess"));
    onSaved();
  }

  const busy = form.formState.isSubmitting;
  return (
    <Form {...form}>
      <form noValidate onSubmit={(event) => void form.handleSubmit(update)(event)} className="grid gap-4">
        <InputField
          control={form.control}
          name="password"
          label={t("organization.emergencyRooms.edit.password.new.label")}
          type="password"
          autoComplete="new-password"
          placeholder={t("organization.emergencyRooms.edit.password.new.placeholder")}
        />
        <Button type="submit" disabled={busy} className="w-full">
          {busy
            ? t("organization.emergencyRooms.edit.password.submit.updating")
            : t("organization.emergencyRooms.edit.password.submit.update")}
        </Button>
      </form>
    </Form>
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
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent
        dir={dir}
        aria-describedby={undefined}
        className="max-h-[calc(100vh-2rem)] overflow-y-auto sm:max-w-[600px]"
      >
        <DialogHeader>
          <DialogTitle>{t("organization.emergencyRooms.edit.title")}</DialogTitle>
        </DialogHeader>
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
      </DialogContent>
    </Dialog>
  );
}
