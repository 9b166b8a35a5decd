// @vitest-environment node
import { describe, expect, it } from "vitest";
import type { ZodTypeAny } from "zod";
import {
  DEFAULT_LATITUDE,
  DEFAULT_LONGITUDE,
  detailsFromRoom,
  emergencyRoomDetailsSchema,
  newEmergencyRoomSchema,
  newPasswordSchema,
} from "./accountSchemas";

// The message a field shows: the first of its rules that fails, as the form's resolver picks it.
function messageOf(schema: ZodTypeAny, values: Record<string, unknown>, field: string): string | undefined {
  const result = schema.safeParse(values);
  if (result.success) return undefined;
  return result.error.issues.find((issue) => issue.path[0] === field)?.message;
}

const validDetails = { standardTypeId: 2, hospitalId: "5", latitude: 24.7136, longitude: 46.6753 };
const validNewRoom = { ...validDetails, userName: "er-north", password: "twelve-chars" };

const formsWithLocation: [string, ZodTypeAny, Record<string, unknown>][] = [
  ["create", newEmergencyRoomSchema, validNewRoom],
  ["edit details", emergencyRoomDetailsSchema, validDetails],
];

describe.each(formsWithLocation)("%s form: type, hospital and coordinates", (_form, schema, valid) => {
  // prettier-ignore
  it.each<[string, number, string | undefined]>([
    ["latitude", 90, undefined],
    ["latitude", -90, undefined],
    ["latitude", 0, undefined],
    ["latitude", 90.000001, "Number must be less than or equal to 90"],
    ["latitude", -90.000001, "Number must be greater than or equal to -90"],
    ["latitude", Number.NaN, "Please enter a valid latitude"],
    ["longitude", 180, undefined],
    ["longitude", -180, undefined],
    ["longitude", 180.000001, "Number must be less than or equal to 180"],
    ["longitude", -180.000001, "Number must be greater than or equal to -180"],
    ["longitude", Number.NaN, "Please enter a valid longitude"],
    ["longitude", Number.POSITIVE_INFINITY, "Number must be less than or equal to 180"],
  ])("%s %s: %s", (field, value, message) => {
    expect(messageOf(schema, { ...valid, [field]: value }, field)).toBe(message);
  });

  it.each<[string, unknown, string]>([
    ["standardTypeId", undefined, "Please select an emergency room type"],
    ["hospitalId", "", "Please select a hospital"],
  ])("%s left unchosen: %s", (field, value, message) => {
    expect(messageOf(schema, { ...valid, [field]: value }, field)).toBe(message);
  });

  it("accepts a whole valid form", () => {
    expect(schema.safeParse(valid).success).toBe(true);
  });
});

describe("create form: user name and password", () => {
  // prettier-ignore
  it.each<[string, string, string | undefined]>([
    ["userName", "abc", undefined],
    ["userName", "ab", "Username must be at least 3 characters."],
    ["userName", "     ", "Username must be at least 3 characters."],
    ["userName", " ab ", "Username must be at least 3 characters."],
    ["password", "abcdefghijk", "Password must be at least 12 characters."],
    ["password", "abcdefghijkl", undefined],
    ["password", "", "Password must be at least 12 characters."],
  ])("%s %j: %s", (field, value, message) => {
    expect(messageOf(newEmergencyRoomSchema, { ...validNewRoom, [field]: value }, field)).toBe(message);
  });

  it("sends the user name trimmed", () => {
    const parsed = newEmergencyRoomSchema.parse({ ...validNewRoom, userName: "  er-north  " });
    expect(parsed.userName).toBe("er-north");
  });

  it("shows all four messages of an empty form at once", () => {
    const result = newEmergencyRoomSchema.safeParse({
      standardTypeId: undefined,
      userName: "",
      password: "",
      hospitalId: "",
      latitude: DEFAULT_LATITUDE,
      longitude: DEFAULT_LONGITUDE,
    });
    expect(result.success).toBe(false);
    expect(result.error?.issues.map((issue) => [issue.path[0], issue.message])).toEqual([
      ["standardTypeId", "Please select an emergency room type"],
      ["hospitalId", "Please select a hospital"],
      ["userName", "Username must be at least 3 characters."],
      ["password", "Password must be at least 12 characters."],
    ]);
  });
});

describe("password tab", () => {
  // prettier-ignore
  it.each<[string, string | undefined]>([
    ["Abcdefghij1", "Password must be at least 12 characters long"],
    ["abcdefghijkl", "Password must contain at least one uppercase letter"],
    ["ABCDEFGHIJK1", "Password must contain at least one lowercase letter"],
    ["Abcdefghijkl", "Password must contain at least one number"],
    ["abc", "Password must be at least 12 characters long"],
    ["Abcdefghijk1", undefined],
  ])("%j: %s", (password, message) => {
    expect(messageOf(newPasswordSchema, { password }, "password")).toBe(message);
  });
});

describe("edit form start", () => {
  const room = { id: 9, standardTypeId: 3, hospitalId: 6 };

  // prettier-ignore
  it.each<[string, number, number, number, number]>([
    ["a stored position", 21.5, 39.2, 21.5, 39.2],
    ["an unreadable latitude", Number.NaN, 39.2, DEFAULT_LATITUDE, DEFAULT_LONGITUDE],
    ["an unreadable longitude", 21.5, Number.NaN, DEFAULT_LATITUDE, DEFAULT_LONGITUDE],
    ["an infinite latitude", Number.POSITIVE_INFINITY, 39.2, DEFAULT_LATITUDE, DEFAULT_LONGITUDE],
  ])("%s", (_name, latitude, longitude, startLatitude, startLongitude) => {
    expect(detailsFromRoom({ ...room, latitude, longitude })).toEqual({
      standardTypeId: 3,
      hospitalId: "6",
      latitude: startLatitude,
      longitude: startLongitude,
    });
  });
});
