// @vitest-environment jsdom
import { act, fireEvent, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { changeLanguage, translate } from "../../kit/localization";
import { errorToastText } from "../../kit/notifications";
import { BASE, envelope } from "../api/fakeService.testkit";
import { useEffect, useState } from "react";
import { Route, Routes } from "react-router";
import { AuthGuard } from "../auth/AuthGuard";
import { EMERGENCY_ROOM, ORGANIZATION, organizationSession, renderWithAuth } from "../auth/authFixture.testkit";
import { WorkspaceFrame } from "../frames/WorkspaceFrame";
import { signInErrorText } from "./loginSchema";
import { EmergencyRoomLoginPage, OrganizationLoginPage } from "./LoginForm";

function renderSignIn(path: string, session = {}) {
  return renderWithAuth(
    <AuthGuard>
      <Routes>
        <Route path="/" element={<p>landing</p>} />
        <Route path="/login" element={<OrganizationLoginPage />} />
        <Route path="/er/login" element={<EmergencyRoomLoginPage />} />
        <Route path="/home" element={<p>dashboard</p>} />
        <Route path="/er/reports" element={<p>er reports</p>} />
      </Routes>
    </AuthGuard>,
    { path, session },
  );
}

/** A screen that says Loading... first and draws its heading a moment later, as the workspaces do. */
function LateHeading({ text }: { text: string }) {
  const [drawn, setDrawn] = useState(false);
  useEffect(() => {
    void Promise.resolve().then(() => setDrawn(true));
  }, []);
  return drawn ? <h1>{text}</h1> : <p>Loading...</p>;
}

function renderSignInToWorkspaces(path: string, session = {}) {
  return renderWithAuth(
    <AuthGuard>
      <Routes>
        <Route path="/login" element={<OrganizationLoginPage />} />
        <Route path="/er/login" element={<EmergencyRoomLoginPage />} />
        <Route
          path="/home"
          element={
            <WorkspaceFrame entries={[]}>
              <h1>Dashboard</h1>
            </WorkspaceFrame>
          }
        />
        <Route
          path="/er/reports"
          element={
            <WorkspaceFrame entries={[]}>
              <LateHeading text="Reports" />
            </WorkspaceFrame>
          }
        />
      </Routes>
    </AuthGuard>,
    { path, session },
  );
}

async function fillAndSubmit(userName: string, password: string) {
  fireEvent.change(await screen.findByPlaceholderText("Enter your username"), { target: { value: userName } });
  fireEvent.change(screen.getByPlaceholderText("Enter your password"), { target: { value: password } });
  await act(async () => fireEvent.click(screen.getByRole("button", { name: "Login" })));
}

beforeAll(async () => {
  await changeLanguage("en");
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe("sign-in form rules", () => {
  it.each([
    ["ab", "long-enough-password", "Username must be at least 3 characters"],
    ["abc", "11-chars-pw", "Password must be at least 12 characters"],
  ])("%s / %s shows %s and sends nothing", async (userName, password, message) => {
    const { service } = renderSignIn("/login");
    fireEvent.change(await screen.findByPlaceholderText("Enter your username"), { target: { value: userName } });
    expect(screen.queryByText(message)).toBeNull();
    await fillAndSubmit(userName, password);
    expect(await screen.findByText(message)).toBeTruthy();
    expect(service.seen).toHaveLength(0);
  });

  it("counts blanks in the length and sends the trimmed name", async () => {
    const { service } = renderSignIn("/login");
    service.answer("POST", "/api/organization/auth/login", {
      status: 200,
      body: envelope({ accessToken: "a", refreshToken: "r", organization: ORGANIZATION }),
    });
    await fillAndSubmit("   x", "demo-org-password");
    await waitFor(() => expect(screen.getByTestId("path").textContent).toBe("/home"));
    expect(JSON.parse(service.seen[0].body)).toEqual({ userName: "x", password: "demo-org-password" });
  });
});

describe("sign-in in progress", () => {
  it("keeps the card drawn with its fields and button disabled, the button reading Logging in...", async () => {
    let release!: (value?: unknown) => void;
    const { service } = renderSignIn("/login");
    service.answer("POST", "/api/organization/auth/login", {
      status: 200,
      body: envelope({ accessToken: "a", refreshToken: "r", organization: ORGANIZATION }),
      after: new Promise((resolve) => (release = resolve)),
    });
    await fillAndSubmit("demo-org", "demo-org-password");
    await waitFor(() => expect(service.seen).toHaveLength(1));
    expect(screen.getByRole("heading", { name: "Organization Login" })).toBeTruthy();
    expect(screen.getByRole("button", { name: "Logging in..." })).toBeDisabled();
    expect(screen.getByPlaceholderText("Enter your username")).toBeDisabled();
    expect(screen.getByPlaceholderText("Enter your password")).toBeDisabled();
    expect(screen.queryByRole("status")).toBeNull();
    release();
    await waitFor(() => expect(screen.getByTestId("path").textContent).toBe("/home"));
  });
});

describe("failed sign-in", () => {
  it("of an emergency room with wrong credentials shows the translated text, keeps the name and empties the password", async () => {
    const { service, showErrorText, showErrorToast } = renderSignIn("/er/login");
    service.answer("POST", "/api/emergency-room/auth/login", { status: 401, body: { message: "Invalid credentials" } });
    await fillAndSubmit("er-central", "wrong-password-00");
    expect((await screen.findByRole("alert")).textContent).toBe("Invalid username or password");
    expect(showErrorText.mock.calls).toEqual([["Invalid username or password"]]);
    expect(showErrorToast).not.toHaveBeenCalled();
    expect((screen.getByPlaceholderText("Enter your username") as HTMLInputElement).value).toBe("er-central");
    expect((screen.getByPlaceholderText("Enter your password") as HTMLInputElement).value).toBe("");
    expect(screen.queryByText("Password must be at least 12 characters")).toBeNull();
  });

  it("of an organization refused with 401 shows the client's failure text and one AUTH_ERROR notice", async () => {
    const { service, showErrorToast } = renderSignIn("/login");
    service.answer("POST", "/api/organization/auth/login", { status: 401, body: { message: "Invalid credentials" } });
    await fillAndSubmit("demo-org", "wrong-password-00");
    const text = `Request failed with status code 401 Unauthorized: POST ${BASE}/api/organization/auth/login`;
    expect((await screen.findByRole("alert")).textContent).toBe(text);
    expect(showErrorToast).toHaveBeenCalledTimes(1);
    expect(errorToastText(showErrorToast.mock.calls[0][0])).toBe(`Error: ${text} (AUTH_ERROR)`);
  });

  it.each([
    [{ message: "Invalid credentials" }, "Invalid username or password"],
    [{ message: "SERVER_ERROR" }, "A server error occurred. Please try again later."],
    [new Error("Request timed out: POST x"), "Request timed out: POST x"],
    [new Error(""), "An unexpected error occurred"],
    [null, "An unexpected error occurred"],
  ])("error text for %j is %s", (failure, text) => {
    expect(signInErrorText(failure, (key) => translate(key))).toBe(text);
  });
});

describe("where the focus lands after signing in", () => {
  it.each([
    ["an organization", "/login", "/api/organization/auth/login", { organization: ORGANIZATION }, "Dashboard"],
    [
      "an emergency room, whose heading comes late",
      "/er/login",
      "/api/emergency-room/auth/login",
      { emergencyRoom: EMERGENCY_ROOM },
      "Reports",
    ],
  ])("on the new screen's heading, for %s", async (_name, path, endpoint, account, heading) => {
    const { service } = renderSignInToWorkspaces(path);
    service.answer("POST", endpoint, {
      status: 200,
      body: envelope({ accessToken: "a", refreshToken: "r", ...account }),
    });
    await fillAndSubmit("demo-account", "demo-account-password");
    const title = await screen.findByRole("heading", { name: heading, level: 1 });
    await waitFor(() => expect(title).toHaveFocus());
    // Focusable from code only: Tab still goes from control to control.
    expect(title).toHaveAttribute("tabindex", "-1");
  });

  it("nowhere new after a refused sign-in: a later screen leaves the focus alone", async () => {
    const refusedOnce = renderSignInToWorkspaces("/login");
    refusedOnce.service.answer("POST", "/api/organization/auth/login", {
      status: 401,
      body: { message: "Invalid credentials" },
    });
    await fillAndSubmit("demo-org", "wrong-password-00");
    await screen.findByRole("alert");
    refusedOnce.unmount();

    renderSignInToWorkspaces("/login", organizationSession);
    const title = await screen.findByRole("heading", { name: "Dashboard", level: 1 });
    expect(title).not.toHaveFocus();
    expect(title).not.toHaveAttribute("tabindex");
  });
});

describe("already signed in", () => {
  it("goes from /login to /home, but /er/login shows its form and replaces the session", async () => {
    const first = renderSignIn("/login", organizationSession);
    await waitFor(() => expect(screen.getByTestId("path").textContent).toBe("/home"));
    first.unmount();

    const { service, session } = renderSignIn("/er/login", organizationSession);
    service.answer("POST", "/api/emergency-room/auth/login", {
      status: 200,
      body: envelope({ accessToken: "b", refreshToken: "s", emergencyRoom: EMERGENCY_ROOM }),
    });
    await fillAndSubmit("er-central", "er-central-password");
    await waitFor(() => expect(screen.getByTestId("path").textContent).toBe("/er/reports"));
    expect(session.getState()).toMatchObject({ authType: "emergency_room", organization: null });
  });

  it("the Go Back link leads to /", async () => {
    renderSignIn("/er/login");
    fireEvent.click(await screen.findByRole("link", { name: "Go Back" }));
    await waitFor(() => expect(screen.getByTestId("path").textContent).toBe("/"));
  });
});
