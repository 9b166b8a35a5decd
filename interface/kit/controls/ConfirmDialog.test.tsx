// @vitest-environment jsdom
import { act, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { afterAll, beforeEach, describe, expect, it, vi } from "vitest";
import { changeLanguage } from "../localization";
import { ConfirmDialog } from "./ConfirmDialog";

beforeEach(async () => {
  await act(() => changeLanguage("en"));
});
afterAll(() => changeLanguage("en"));

// Holds the open state as a screen would, and closes when asked to.
function Harness({ onConfirm, pending = false }: { onConfirm: () => void; pending?: boolean }) {
  const [open, setOpen] = useState(true);
  return (
    <>
      <p data-testid="state">{open ? "open" : "closed"}</p>
      <ConfirmDialog
        open={open}
        onOpenChange={setOpen}
        title="Delete north-er?"
        description="Its physicians and cases go with it."
        confirmLabel="Delete"
        onConfirm={onConfirm}
        pending={pending}
      />
    </>
  );
}

describe("ConfirmDialog", () => {
  it("opens as an alert dialog with the harmless choice focused", () => {
    render(<Harness onConfirm={() => undefined} />);
    const dialog = screen.getByRole("alertdialog", { name: "Delete north-er?" });
    expect(dialog).toHaveAccessibleDescription("Its physicians and cases go with it.");
    expect(screen.getByRole("button", { name: "Cancel" })).toHaveFocus();
  });

  it.each([
    [
      "the Cancel button",
      (user: ReturnType<typeof userEvent.setup>) => user.click(screen.getByRole("button", { name: "Cancel" })),
    ],
    [
      "the close cross",
      (user: ReturnType<typeof userEvent.setup>) => user.click(screen.getByRole("button", { name: "Close" })),
    ],
    ["Escape", (user: ReturnType<typeof userEvent.setup>) => user.keyboard("{Escape}")],
    ["Enter on the focused Cancel", (user: ReturnType<typeof userEvent.setup>) => user.keyboard("{Enter}")],
  ])("%s closes without confirming", async (_name, dismiss) => {
    const user = userEvent.setup();
    const onConfirm = vi.fn();
    render(<Harness onConfirm={onConfirm} />);
    await dismiss(user);
    expect(screen.getByTestId("state")).toHaveTextContent("closed");
    expect(onConfirm).not.toHaveBeenCalled();
  });

  it("confirms once for a double click, before the caller has drawn anything", async () => {
    const user = userEvent.setup();
    const onConfirm = vi.fn();
    render(<Harness onConfirm={onConfirm} />);
    await user.dblClick(screen.getByRole("button", { name: "Delete" }));
    expect(onConfirm).toHaveBeenCalledTimes(1);
  });

  it("keeps the confirm button disabled while the action runs, and allows a retry once it has ended", async () => {
    const user = userEvent.setup();
    const onConfirm = vi.fn();
    const { rerender } = render(<Harness onConfirm={onConfirm} />);
    await user.click(screen.getByRole("button", { name: "Delete" }));
    rerender(<Harness onConfirm={onConfirm} pending />);
    expect(screen.getByRole("button", { name: "Delete" })).toBeDisabled();
    rerender(<Harness onConfirm={onConfirm} pending={false} />);
    await user.click(screen.getByRole("button", { name: "Delete" }));
    expect(onConfirm).toHaveBeenCalledTimes(2);
  });

  it("hands the focus back to the button that opened it, which is no trigger of its own", async () => {
    const user = userEvent.setup();
    function Opener() {
      const [open, setOpen] = useState(false);
      return (
        <>
          <button type="button" onClick={() => setOpen(true)}>
            Delete north-er
          </button>
          <ConfirmDialog
            open={open}
            onOpenChange={setOpen}
            title="Delete north-er?"
            description="Its physicians and cases go with it."
            confirmLabel="Delete"
            onConfirm={() => setOpen(false)}
          />
        </>
      );
    }
    render(<Opener />);
    const opener = screen.getByRole("button", { name: "Delete north-er" });
    opener.focus();
    await user.keyboard("{Enter}");
    await waitFor(() => expect(screen.getByRole("button", { name: "Cancel" })).toHaveFocus());
    await user.keyboard("{Escape}");
    await waitFor(() => expect(screen.queryByRole("alertdialog")).toBeNull());
    expect(opener).toHaveFocus();
  });

  it("runs right to left in Arabic with its own Cancel text", async () => {
    await act(() => changeLanguage("ar"));
    render(<Harness onConfirm={() => undefined} />);
    expect(screen.getByRole("alertdialog")).toHaveAttribute("dir", "rtl");
    expect(screen.getByRole("button", { name: "إلغاء" })).toBeInTheDocument();
  });
});
