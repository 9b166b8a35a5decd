// @vitest-environment jsdom
import { afterAll, afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { changeLanguage } from "../../kit/localization";
import { createAreaCall } from "./areaCall";
import { emergencyRoomClient, emergencyRoomWrite, organizationClient, organizationWrite } from "./areas";
import { BASE, envelope, fakeService, memorySession, settle, type Answer } from "./fakeService.testkit";
import { ServiceClient } from "./ServiceClient";
import { createWriteCall } from "./writeCall";

const ER = "/api/emergency-room";
const serviceError = { message: "Name taken", code: "CONFLICT", statusCode: 409 };

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});
afterAll(() => changeLanguage("en"));

describe("write helper", () => {
  it.each<[string, Answer, { value?: unknown; message?: string; error?: unknown }, number]>([
    [
      "success true passes the envelope on",
      { status: 200, body: envelope({ id: 4 }) },
      { value: envelope({ id: 4 }) },
      0,
    ],
    [
      "success false without an error fails in words",
      { status: 200, body: { success: false, data: null, meta: {} } },
      { message: "refused" },
      0,
    ],
    ["a body without success fails in words", { status: 200, body: { data: { id: 4 } } }, { message: "refused" }, 0],
    ["an empty answer fails in words", { status: 204 }, { message: "refused" }, 0],
    [
      "success false with an error fails with that error",
      { status: 200, body: { success: false, data: null, error: serviceError, meta: {} } },
      { error: serviceError },
      1,
    ],
    [
      "a 500 fails with the client's failure",
      { status: 500 },
      { message: `Request failed with status code 500 Internal Server Error: POST ${BASE}${ER}/physicians` },
      1,
    ],
  ])("%s", async (_name, answer, outcome, notices) => {
    const service = fakeService();
    service.answer("POST", `${ER}/physicians`, answer);
    const showNotice = vi.fn();
    const write = createWriteCall(createAreaCall(showNotice), () => "refused");
    const client = new ServiceClient(ER, { baseUrl: BASE, session: memorySession(), language: () => "en" });
    const { value, error } = await settle(
      write(client.post("physicians", { drName: "x" }), "Failed to create physician"),
    );
    if ("value" in outcome) expect(value).toEqual(outcome.value);
    if (outcome.message) expect((error as Error).message).toBe(outcome.message);
    if (outcome.error) expect(error).toEqual(outcome.error);
    expect(showNotice).toHaveBeenCalledTimes(notices);
    expect(service.seen).toHaveLength(1);
  });

  it.each([
    ["en", "An error occurred"],
    ["ar", "حدث خطأ"],
  ])("says a refused write of either area in the interface language (%s)", async (language, text) => {
    await changeLanguage(language);
    const service = fakeService();
    const refused = { status: 200, body: { success: false, data: null, meta: {} } };
    service.answer("DELETE", "/api/organization/emergency-rooms/3", refused);
    service.answer("PATCH", `${ER}/emergency-cases/5`, refused);
    const organization = await settle(
      organizationWrite(organizationClient.delete("emergency-rooms/3"), "Failed to delete emergency room"),
    );
    const emergencyRoom = await settle(
      emergencyRoomWrite(emergencyRoomClient.patch("emergency-cases/5", {}), "Failed to update emergency case"),
    );
    expect((organization.error as Error).message).toBe(text);
    expect((emergencyRoom.error as Error).message).toBe(text);
  });
});
