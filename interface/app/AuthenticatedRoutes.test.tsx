// @vitest-environment jsdom
// @own-page: replaces organization/DashboardScreen with vi.mock, which a module cache shared with other files would not see
import { fireEvent, screen } from "@testing-library/react";
import { beforeAll, describe, expect, it, vi } from "vitest";
import { changeLanguage } from "../kit/localization";
import { AuthGuard } from "../core/auth/AuthGuard";
import { organizationSession, renderWithAuth } from "../core/auth/authFixture.testkit";
import { AuthenticatedRoutes } from "./AuthenticatedRoutes";

let failures = 1;
vi.mock("../organization/DashboardScreen", () => ({
  default: function BrokenDashboard() {
    if (failures > 0) throw new Error("the dashboard broke");
    return <p>dashboard drawn</p>;
  },
}));

beforeAll(async () => {
  await changeLanguage("en");
});

describe("the inner error boundary", () => {
  it("contains a screen that fails to draw, keeps the rest alive, and draws it again on Try again", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    renderWithAuth(
      <AuthGuard>
        <AuthenticatedRoutes />
      </AuthGuard>,
      { path: "/home", session: organizationSession },
    );
    expect(await screen.findByText("Something went wrong")).toBeTruthy();
    expect(screen.getByText("the dashboard broke")).toBeTruthy();
    expect(screen.getByTestId("path").textContent).toBe("/home");
    expect(console.error).toHaveBeenCalledWith("Error caught by error boundary:", expect.any(Error), expect.anything());

    failures = 0;
    fireEvent.click(screen.getByRole("button", { name: "Try again" }));
    expect(await screen.findByText("dashboard drawn")).toBeTruthy();
  });
});
