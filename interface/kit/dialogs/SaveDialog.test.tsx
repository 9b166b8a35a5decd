// @vitest-environment jsdom
import { act, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { useForm } from "react-hook-form";
import { toast } from "sonner";
import { afterEach, describe, expect, it, vi } from "vitest";
import { Button, InputField } from "../controls";
import { NotificationHost } from "../notifications";
import { SaveButton, SaveDialog, SaveForm, useSaveForm } from ".";

interface Values {
  name: string;
}

const EMPTY: Values = { name: "" };

// A create dialog as the workspaces build one: its form outlives the dialog.
function NameDialog({ save, resetTo }: { save: (values: Values) => Promise<unknown>; resetTo?: Values }) {
  const [open, setOpen] = useState(false);
  const form = useForm<Values>({ defaultValues: EMPTY });
  const submit = useSaveForm({
    form,
    save,
    failureText: "Could not save the name",
    successText: "Name saved",
    onSaved: () => setOpen(false),
    resetTo,
  });
  return (
    <SaveDialog title="New name" open={open} onOpenChange={setOpen} trigger={<Button>Add a name</Button>}>
      <SaveForm form={form} onSubmit={submit}>
        <InputField control={form.control} name="name" label="Name" />
        <SaveButton text="Save" busyText="Saving..." />
      </SaveForm>
    </SaveDialog>
  );
}

function renderDialog(save: (values: Values) => Promise<unknown>, resetTo?: Values) {
  const user = userEvent.setup({ delay: null });
  render(
    <>
      <NameDialog save={save} resetTo={resetTo} />
      <NotificationHost />
    </>,
  );
  return {
    user,
    async open() {
      await user.click(screen.getByRole("button", { name: "Add a name" }));
      return screen.findByRole("dialog", { name: "New name" });
    },
  };
}

afterEach(() => {
  act(() => void toast.dismiss());
});

describe("a save dialog", () => {
  it.each([
    [
      "the service's own words",
      Object.assign(new Error("Request failed with status code 409"), { serviceMessage: "Name taken" }),
      "Name taken",
    ],
    ["the failure's message when the service gave no words", new Error("Request timed out"), "Request timed out"],
    ["a refusal's message", { message: "Busy", code: "BUSY", statusCode: 503 }, "Busy"],
    ["a bare text", "lost", "lost"],
  ])("tells a failed save in %s and keeps the dialog and what was typed", async (_name, failure, words) => {
    const save = vi.fn(() => Promise.reject(failure));
    const view = renderDialog(save, EMPTY);
    const dialog = await view.open();
    await view.user.type(within(dialog).getByLabelText("Name"), "Salem");
    await view.user.click(within(dialog).getByRole("button", { name: "Save" }));

    expect(await screen.findByText(`Could not save the name: ${words}`)).toBeInTheDocument();
    expect(save).toHaveBeenCalledExactlyOnceWith({ name: "Salem" });
    expect(screen.getByRole("dialog", { name: "New name" })).toBe(dialog);
    expect(within(dialog).getByLabelText("Name")).toHaveValue("Salem");
    expect(within(dialog).getByRole("button", { name: "Save" })).toBeEnabled();
    expect(screen.queryByText("Name saved")).toBeNull();
  });

  it("cannot be sent twice while a save runs, then closes, says so and starts afresh", async () => {
    let answer!: () => void;
    const save = vi.fn(() => new Promise<void>((done) => (answer = done)));
    const view = renderDialog(save, EMPTY);
    const dialog = await view.open();
    await view.user.type(within(dialog).getByLabelText("Name"), "Salem");
    await view.user.click(within(dialog).getByRole("button", { name: "Save" }));

    const busy = await within(dialog).findByRole("button", { name: "Saving..." });
    expect(busy).toBeDisabled();
    act(() => answer());

    expect(await screen.findByText("Name saved")).toBeInTheDocument();
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    expect(save).toHaveBeenCalledOnce();
    const reopened = await view.open();
    expect(within(reopened).getByLabelText("Name")).toHaveValue("");
  });

  it("keeps a form that was not asked to start afresh as it was saved", async () => {
    const view = renderDialog(async () => undefined);
    const dialog = await view.open();
    await view.user.type(within(dialog).getByLabelText("Name"), "Salem");
    await view.user.click(within(dialog).getByRole("button", { name: "Save" }));
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());

    const reopened = await view.open();
    expect(within(reopened).getByLabelText("Name")).toHaveValue("Salem");
  });
});
