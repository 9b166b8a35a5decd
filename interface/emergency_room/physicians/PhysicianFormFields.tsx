import { useQuery } from "@tanstack/react-query";
import { useFormContext } from "react-hook-form";
import { nameInLanguage, type Hospital } from "../../core";
import { InputField, SelectField } from "../../kit/controls";
import { useLanguage, useTranslation } from "../../kit/localization";
import { emergencyRoomQueries } from "../api";
import type { PhysicianFormValues } from "../physicianForm";

/** The hospital choices both dialogs share: the whole answer, read once per cache lifetime. */
export function useHospitalChoices() {
  return useQuery(emergencyRoomQueries.hospitalsNames());
}

/** The create and the edit form word their labels under their own keys. */
export type PhysicianFormKind = "create" | "edit";

function TextField({ name, kind }: { name: "drName" | "specialtyName"; kind: PhysicianFormKind }) {
  const { t } = useTranslation();
  const { control } = useFormContext<PhysicianFormValues>();
  const prefix = `er.physicians.${kind}.form.${name === "drName" ? "name" : "specialty"}`;
  return (
    <InputField
      control={control}
      name={name}
      label={t(`${prefix}.label`)}
      autoComplete="off"
      placeholder={t(`${prefix}.placeholder`)}
    />
  );
}

function HospitalField({ kind, hospitals }: { kind: PhysicianFormKind; hospitals: readonly Hospital[] }) {
  const { t } = useTranslation();
  const language = useLanguage();
  const { control } = useFormContext<PhysicianFormValues>();
  return (
    <SelectField
      control={control}
      name="hospitalId"
      label={t(`er.physicians.${kind}.form.hospital.label`)}
      placeholder={t(`er.physicians.${kind}.form.hospital.placeholder`)}
      options={hospitals.map((hospital) => ({
        value: String(hospital.id),
        label: nameInLanguage(hospital, language) ?? hospital.name,
      }))}
    />
  );
}

export interface PhysicianFormFieldsProps {
  kind: PhysicianFormKind;
  /**
   * The choices, read by the dialog: a field of its own reading them would, after a failed load,
   * try again each time it is drawn, and the dialog would swap its form for "Loading..." for ever.
   */
  hospitals: readonly Hospital[];
}

/** Name and speciality on the first row, the hospital on the second. */
export function PhysicianFormFields({ kind, hospitals }: PhysicianFormFieldsProps) {
  return (
    <div className="grid gap-4 sm:grid-cols-2">
      <TextField name="drName" kind={kind} />
      <TextField name="specialtyName" kind={kind} />
      <HospitalField kind={kind} hospitals={hospitals} />
    </div>
  );
}
