// @vitest-environment jsdom
import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { toast } from "sonner";
import { afterEach, describe, expect, it } from "vitest";
import { NotificationHost } from "./NotificationHost";
import { errorToastText, showErrorText, showErrorToast } from "./errorToasts";

afterEach(() => {
  act(() => void toast.dismiss());
});

describe("error notice texts", () => {
  it.each([
    ["message and code", { message: "Request timed out", code: "TIMEOUT" }, "Error: Request timed out (TIMEOUT)"],
    ["only a code", { code: "AUTH_ERROR" }, "Error: An unexpected error occurred (AUTH_ERROR)"],
    ["an empty message and no code", { message: "" }, "Error: "],
    ["neither field", {}, "Error: An unexpected error occurred"],
    ["other fields are ignored", { message: "Not found", statusCode: 404 }, "Error: Not found"],
    ["an empty code still counts", { message: "Bad", code: "" }, "Error: Bad ()"],
    ["an Error object", new Error("Network down"), "Error: Network down"],
    ["not a record", undefined, "Error: An unexpected error occurred"],
  ])("%s", (_name, value, expected) => {
    expect(errorToastText(value)).toBe(expected);
  });
});

describe("error notices in the stack", () => {
  it("shows the text on an error card whose dismiss button removes it", async () => {
    render(<NotificationHost />);
    act(() => void showErrorToast({ message: "Request timed out", code: "TIMEOUT" }));
    const text = await screen.findByText("Error: Request timed out (TIMEOUT)");
    const card = text.closest("[data-slot=toast-card]");
    expect(card).toHaveAttribute("data-variant", "error");
    expect(card?.querySelector("button")).toHaveClass("bg-error-500");
    // Named in the interface language, which starts as Arabic.
    fireEvent.click(screen.getByRole("button", { name: "إغلاق" }));
    await waitFor(() => expect(screen.queryByText("Error: Request timed out (TIMEOUT)")).toBeNull());
  });

  it("shows a plain text exactly as given", async () => {
    render(<NotificationHost />);
    act(() => void showErrorText("Invalid username or password"));
    const text = await screen.findByText("Invalid username or password");
    expect(text.closest("[data-slot=toast-card]")).toHaveAttribute("data-variant", "error");
  });
});
