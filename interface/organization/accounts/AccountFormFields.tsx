import { useQuery } from "@tanstack/react-query";
import { useId, useState } from "react";
import { useFormContext, useWatch } from "react-hook-form";
import { listOf, nameInLanguage } from "../../core";
import { FormControl, FormField, FormItem, FormLabel, FormMessage, Input, SelectField } from "../../kit/controls";
import { useLanguage, useTranslation } from "../../kit/localization";
import { LazyMapView, type MapPosition } from "../../kit/map";
import { organizationQueries } from "../api";
import { DEFAULT_LATITUDE, DEFAULT_LONGITUDE, type EmergencyRoomDetailsInput } from "./accountSchemas";

// The fields both detail forms share; each reads the form it sits in.

export function EmergencyRoomTypeField() {
  const { t } = useTranslation();
  const language = useLanguage();
  const { control } = useFormContext<EmergencyRoomDetailsInput>();
  const types = useQuery(organizationQueries.erTypes(language));
  return (
    <SelectField
      control={control}
      name="standardTypeId"
      label={t("organization.emergencyRooms.form.type.label")}
      placeholder={t("organization.emergencyRooms.form.type.placeholder")}
      options={(types.data ?? []).map((type) => ({
        value: String(type.standardEmergencyRoomTypeId),
        label: type.name,
      }))}
      toChoice={(id) => (id === undefined ? "" : String(id))}
      fromChoice={(choice) => Number.parseInt(choice, 10)}
    />
  );
}

/** The hospitals as the forms share them: the whole answer, read once per cache lifetime. */
export function useHospitalNames() {
  return useQuery(organizationQueries.hospitalsNames());
}

export function HospitalField() {
  const { t } = useTranslation();
  const language = useLanguage();
  const { control } = useFormContext<EmergencyRoomDetailsInput>();
  const hospitals = useHospitalNames();
  return (
    <SelectField
      control={control}
      name="hospitalId"
      label={t("organization.emergencyRooms.form.hospital.label")}
      placeholder={t("organization.emergencyRooms.form.hospital.placeholder")}
      options={listOf(hospitals.data).map((hospital) => ({
        value: String(hospital.id),
        // The cached names came in the language of their first load, which may not be today's.
        label: nameInLanguage(hospital, language) ?? hospital.name,
      }))}
    />
  );
}

// The browser empties a number field whose text it cannot read; either way the form gets NaN,
// which its rules refuse under the field.
function typedDegrees(text: string): number {
  return text.trim() === "" ? Number.NaN : Number(text);
}

/** While a field is empty or unreadable the pin stays where it last stood. */
function usePinPosition(latitude: number, longitude: number): MapPosition {
  const [last, setLast] = useState<MapPosition>([
    Number.isFinite(latitude) ? latitude : DEFAULT_LATITUDE,
    Number.isFinite(longitude) ? longitude : DEFAULT_LONGITUDE,
  ]);
  const pin: MapPosition = [
    Number.isFinite(latitude) ? latitude : last[0],
    Number.isFinite(longitude) ? longitude : last[1],
  ];
  if (pin[0] !== last[0] || pin[1] !== last[1]) setLast(pin);
  return pin;
}

function CoordinateField({ name, label }: { name: "latitude" | "longitude"; label: string }) {
  const { control } = useFormContext<EmergencyRoomDetailsInput>();
  return (
    <FormField
      control={control}
      name={name}
      render={({ field }) => (
        <FormItem>
          <FormLabel className="sr-only">{label}</FormLabel>
          <FormControl>
            <Input
              name={field.name}
              ref={field.ref}
              onBlur={field.onBlur}
              type="number"
              step="0.000001"
              inputMode="decimal"
              placeholder={label}
              value={Number.isFinite(field.value) ? field.value : ""}
              onChange={(event) => field.onChange(typedDegrees(event.target.value))}
            />
          </FormControl>
          <FormMessage />
        </FormItem>
      )}
    />
  );
}

export interface LocationFieldProps {
  /** The create form and the details tab name their placeholders under different keys. */
  latitudeKey: string;
  longitudeKey: string;
}

export function LocationField({ latitudeKey, longitudeKey }: LocationFieldProps) {
  const { t } = useTranslation();
  const labelId = useId();
  const { control, setValue, formState } = useFormContext<EmergencyRoomDetailsInput>();
  const [latitude, longitude] = useWatch({ control, name: ["latitude", "longitude"] });
  const pin = usePinPosition(latitude, longitude);

  function moveTo(nextLatitude: number, nextLongitude: number) {
    // After a failed submit every edit is checked again, a map move included.
    const options = { shouldDirty: true, shouldValidate: formState.isSubmitted };
    setValue("latitude", nextLatitude, options);
    setValue("longitude", nextLongitude, options);
  }

  return (
    <div role="group" aria-labelledby={labelId} className="flex flex-col gap-2">
      <span id={labelId} className="text-sm leading-none font-medium">
        {t("organization.emergencyRooms.form.location.label")}
      </span>
      <LazyMapView
        position={pin}
        onPositionChange={moveTo}
        markerLabel={t("organization.emergencyRooms.form.location.label")}
      />
      <div className="grid grid-cols-2 gap-2">
        <CoordinateField name="latitude" label={t(latitudeKey)} />
        <CoordinateField name="longitude" label={t(longitudeKey)} />
      </div>
    </div>
  );
}
