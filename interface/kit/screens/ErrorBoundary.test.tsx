// @vitest-environment jsdom
import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { ErrorBoundary } from "./ErrorBoundary";

let failing = false;

function Screen() {
  if (failing) throw new Error("Cases could not be drawn");
  return <p>Cases</p>;
}

function Outside() {
  const [count, setCount] = useState(0);
  return <button onClick={() => setCount(count + 1)}>outside {count}</button>;
}

afterEach(() => vi.restoreAllMocks());

describe("ErrorBoundary", () => {
  it("catches a failing screen, logs it, and draws it again on Try again", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    failing = true;
    render(
      <>
        <Outside />
        <ErrorBoundary>
          <Screen />
        </ErrorBoundary>
      </>,
    );
    expect(screen.getByRole("heading", { name: "Something went wrong" })).toBeInTheDocument();
    expect(screen.getByText("Cases could not be drawn")).toBeInTheDocument();
    expect(screen.getByRole("link", { name: "support" })).toHaveAttribute("href", `mailto:${__SUPPORT_EMAIL__}`);
    expect(screen.getByText(__SUPPORT_EMAIL__, { exact: false })).toBeInTheDocument();
    expect(error).toHaveBeenCalledWith(
      "Error caught by error boundary:",
      expect.objectContaining({ message: "Cases could not be drawn" }),
      expect.stringContaining("Screen"),
    );

    // What lies outside the boundary keeps working.
    await userEvent.click(screen.getByRole("button", { name: "outside 0" }));
    expect(screen.getByRole("button", { name: "outside 1" })).toBeInTheDocument();

    failing = false;
    await userEvent.click(screen.getByRole("button", { name: "Try again" }));
    expect(screen.getByText("Cases")).toBeInTheDocument();
    expect(screen.queryByText("Something went wrong")).toBeNull();
  });

  it("is caught again when the screen fails again after Try again", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    failing = true;
    render(
      <ErrorBoundary>
        <Screen />
      </ErrorBoundary>,
    );
    expect(screen.getByText("Something went wrong")).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "Try again" }));
    expect(screen.getByText("Something went wrong")).toBeInTheDocument();
  });
});
