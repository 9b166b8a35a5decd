// @vitest-environment jsdom
// @own-page: counts every notice, and calls another file left on their way could still fail into a shared notification store
import { render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { changeLanguage } from "../../kit/localization";
import { NotificationHost } from "../../kit/notifications";
import { useSessionStore } from "../session";
import { emergencyRoomCall, emergencyRoomClient, organizationCall, organizationClient } from "./areas";
import { envelope, fakeService } from "./fakeService.testkit";

function notices() {
  return [...document.querySelectorAll("[data-sonner-toast]")].map((notice) => notice.textContent);
}

beforeAll(async () => {
  await changeLanguage("ar");
});
afterEach(() => {
  useSessionStore.getState().clearAuth();
});

describe("the shared area clients", () => {
  it("send the interface language and the stored token, and show one notice per failure", async () => {
    // The failures come about a second apart (the retries' waits), longer on a loaded machine, so
    // the notices stay until read instead of closing on the clock.
    render(<NotificationHost duration={Infinity} />);
    const service = fakeService();
    useSessionStore.getState().setTokens("stored-access", "stored-refresh");
    const error = { message: "Room name taken", code: "CONFLICT", statusCode: 409 };
    service.answer("POST", "/api/organization/emergency-rooms", {
      status: 200,
      body: { success: false, data: null, error, meta: {} },
    });
    service.answer("GET", "/api/emergency-room/hospitals-names", { status: 500 }, { status: 500 }, { status: 500 });
    service.answer("GET", "/api/emergency-room/profile", { status: 200, body: envelope({ id: 1 }) });

    await expect(organizationCall(organizationClient.post("emergency-rooms", {}), "Failed to create")).rejects.toEqual(
      error,
    );
    await expect(
      emergencyRoomCall(emergencyRoomClient.get("hospitals-names"), "Failed to fetch hospital names"),
    ).rejects.toThrow(/status code 500/);
    await expect(emergencyRoomCall(emergencyRoomClient.get("profile"), "Failed to fetch profile")).resolves.toEqual(
      envelope({ id: 1 }),
    );

    await waitFor(() =>
      expect(notices()).toEqual([
        "Error: Failed to fetch hospital names (UNEXPECTED_ERROR)",
        "Error: Room name taken (CONFLICT)",
      ]),
    );
    expect(screen.getAllByRole("button", { name: "إغلاق" })).toHaveLength(2);
    expect(service.seen[0].headers).toMatchObject({ applanguage: "ar", authorization: "Bearer stored-access" });
  });
});
