import { z } from "zod";

// Messages are fixed English in both languages. A new account's password follows the sign-in
// form's 12-character rule: a shorter one would make an account that can never sign in.

export const DEFAULT_LATITUDE = 24.7136;
export const DEFAULT_LONGITUDE = 46.6753;

// An emptied or unreadable number field holds NaN: it must fail here rather than be saved as 0.
function coordinate(missingMessage: string, bound: number) {
  return z.number({ required_error: missingMessage, invalid_type_error: missingMessage }).min(-bound).max(bound);
}

const locationFields = {
  // Nothing is chosen until the select reports a type.
  standardTypeId: z
    .number()
    .optional()
    .refine((id): id is number => id !== undefined, "Please select an emergency room type"),
  hospitalId: z.string().min(1, "Please select a hospital"),
  latitude: coordinate("Please enter a valid latitude", 90),
  longitude: coordinate("Please enter a valid longitude", 180),
};

export const emergencyRoomDetailsSchema = z.object(locationFields);

export const newEmergencyRoomSchema = z.object({
  ...locationFields,
  // Checked and sent trimmed, as the sign-in form sends it.
  userName: z.string().trim().min(3, "Username must be at least 3 characters."),
  password: z.string().min(12, "Password must be at least 12 characters."),
});

export const newPasswordSchema = z.object({
  password: z
    .string()
    .min(12, "Password must be at least 12 characters long")
    .regex(/[A-Z]/, "Password must contain at least one uppercase letter")
    .regex(/[a-z]/, "Password must contain at least one lowercase letter")
    .regex(/[0-9]/, "Password must contain at least one number"),
});

export type EmergencyRoomDetailsInput = z.input<typeof emergencyRoomDetailsSchema>;
export type EmergencyRoomDetailsValues = z.output<typeof emergencyRoomDetailsSchema>;
export type NewEmergencyRoomInput = z.input<typeof newEmergencyRoomSchema>;
export type NewEmergencyRoomValues = z.output<typeof newEmergencyRoomSchema>;
export type NewPasswordValues = z.output<typeof newPasswordSchema>;

export const newEmergencyRoomDefaults: NewEmergencyRoomInput = {
  standardTypeId: undefined,
  userName: "",
  password: "",
  hospitalId: "",
  latitude: DEFAULT_LATITUDE,
  longitude: DEFAULT_LONGITUDE,
};

/** The edit form's start: a stored position that is not a pair of finite numbers counts as missing. */
export function detailsFromRoom(room: {
  standardTypeId: number;
  hospitalId: number;
  latitude: number;
  longitude: number;
}): EmergencyRoomDetailsInput {
  const known = Number.isFinite(room.latitude) && Number.isFinite(room.longitude);
  return {
    standardTypeId: room.standardTypeId,
    hospitalId: String(room.hospitalId),
    latitude: known ? room.latitude : DEFAULT_LATITUDE,
    longitude: known ? room.longitude : DEFAULT_LONGITUDE,
  };
}
