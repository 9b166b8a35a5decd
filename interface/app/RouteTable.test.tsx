// @vitest-environment jsdom
import { act, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { changeLanguage } from "../kit/localization";
import { AuthGuard } from "../core/auth/AuthGuard";
import { emergencyRoomSession, organizationSession, renderWithAuth } from "../core/auth/authFixture.testkit";
import { AuthenticatedRoutes } from "./AuthenticatedRoutes";

function renderRoot(path: string, session = {}) {
  return renderWithAuth(
    <AuthGuard>
      <AuthenticatedRoutes />
    </AuthGuard>,
    { path, session },
  );
}

async function landsOn(path: string) {
  await waitFor(() => expect(screen.getByTestId("path").textContent).toBe(path));
}

function activeEntries() {
  return screen.queryAllByRole("link", { current: "page" }).map((link) => link.textContent);
}

beforeAll(async () => {
  await changeLanguage("en");
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe("route table", () => {
  it.each([
    ["/HOME/", organizationSession, "/HOME/", ["Home"]],
    ["/%68ome", organizationSession, "/%68ome", ["Home"]],
    ["/er-rooms/", organizationSession, "/er-rooms/", ["Emergency Rooms"]],
    ["/Reports", organizationSession, "/Reports", ["Reports"]],
    ["/er/reports", emergencyRoomSession, "/er/reports", ["Reports"]],
    ["/er/patients/", emergencyRoomSession, "/er/patients/", ["Patients"]],
  ])("%s shows its workspace frame with its entry active", async (path, session, expected, active) => {
    renderRoot(path, session);
    await screen.findByRole("navigation");
    await landsOn(expected);
    expect(activeEntries()).toEqual(active);
  });

  it.each([
    ["/er-rooms/5", organizationSession, "/er-rooms/5"],
    ["/nowhere", {}, "/nowhere"],
    ["/er/unknown", emergencyRoomSession, "/er/unknown"],
  ])("%s shows the not-found screen", async (path, session, expected) => {
    renderRoot(path, session);
    expect(await screen.findByText("Page Not Found")).toBeTruthy();
    await landsOn(expected);
  });

  it.each([
    ["/home", {}, "/login", "Organization Login"],
    ["/er/unknown", {}, "/er/login", "Emergency Room Login"],
    ["/er/patients", organizationSession, "/er/login", "Emergency Room Login"],
    ["/ER/REPORTS", organizationSession, "/er/login", "Emergency Room Login"],
    ["/login", organizationSession, "/home", null],
  ])("%s goes to %s", async (path, session, expected, title) => {
    renderRoot(path, session);
    await landsOn(expected);
    if (title) expect(await screen.findByRole("heading", { name: title })).toBeTruthy();
  });
});

describe("workspace frames", () => {
  it("shows only the role's own entries", async () => {
    renderRoot("/er/physicians", emergencyRoomSession);
    const navigation = await screen.findByRole("navigation");
    expect(
      within(navigation)
        .getAllByRole("link")
        .map((link) => link.getAttribute("href")),
    ).toEqual(["/er/reports", "/er/physicians", "/er/patients"]);
  });

  it("switches the language from the sidebar without leaving the screen", async () => {
    renderRoot("/er-rooms", organizationSession);
    await screen.findByRole("heading", { name: "Emergency Rooms" });
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "عربي" })));
    expect(await screen.findByRole("heading", { name: "غرف الطوارئ" })).toBeTruthy();
    expect(document.documentElement.dir).toBe("rtl");
    expect(screen.getByTestId("path").textContent).toBe("/er-rooms");
    await act(() => changeLanguage("en"));
  });

  it("signs out to the landing chooser without waiting for the service", async () => {
    const { service, session } = renderRoot("/home", organizationSession);
    service.answer("POST", "/api/organization/logout", "hang");
    fireEvent.click(await screen.findByRole("button", { name: "Logout" }));
    await landsOn("/");
    expect(await screen.findByRole("link", { name: "Organization" })).toBeTruthy();
    expect(session.getState().accessToken).toBeNull();
    // The home screen asks for its own data too; the sign-out call is the one that must carry the token.
    await waitFor(() =>
      expect(service.requestsTo("/api/organization/logout")[0]?.headers.authorization).toBe("Bearer access-1"),
    );
  });
});
