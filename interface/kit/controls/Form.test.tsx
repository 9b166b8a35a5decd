// @vitest-environment jsdom
import { zodResolver } from "@hookform/resolvers/zod";
import { act, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useForm } from "react-hook-form";
import { describe, expect, it, vi } from "vitest";
import { z } from "zod";
import {
  Form,
  FormControl,
  FormDescription,
  FormField,
  FormItem,
  FormLabel,
  FormMessage,
  InputField,
  SelectField,
} from "./Form";
import { Input } from "./Input";
import { fillPointerGaps } from "./pointerShims.testkit";

const schema = z.object({ userName: z.string().min(3, "Username must be at least 3 characters") });

function UserNameForm({ hint, description }: { hint?: string; description?: string }) {
  const form = useForm<z.infer<typeof schema>>({ resolver: zodResolver(schema), defaultValues: { userName: "" } });
  return (
    <Form {...form}>
      <form onSubmit={form.handleSubmit(() => {})}>
        <FormField
          control={form.control}
          name="userName"
          render={({ field }) => (
            <FormItem>
              <FormLabel>Username</FormLabel>
              <FormControl>
                <Input {...field} />
              </FormControl>
              {description && <FormDescription>{description}</FormDescription>}
              <FormMessage>{hint}</FormMessage>
            </FormItem>
          )}
        />
        <button type="submit">Send</button>
      </form>
    </Form>
  );
}

describe("form fields", () => {
  it("derives the control, description and message ids from one item id", async () => {
    const { container } = render(<UserNameForm />);
    const input = screen.getByLabelText("Username");
    const id = input.id;
    expect(id).toMatch(/-form-item$/);
    const base = id.slice(0, -"-form-item".length);
    expect(input).toHaveAttribute("aria-invalid", "false");
    // Nothing drawn to describe it yet, so it points at nothing.
    expect(input).not.toHaveAttribute("aria-describedby");
    // A valid field without content of its own draws no message at all.
    expect(container.querySelector("[data-slot=form-message]")).toBeNull();

    await userEvent.click(screen.getByRole("button", { name: "Send" }));
    const message = (await screen.findByText("Username must be at least 3 characters")).closest(
      "[data-slot=form-message]",
    )!;
    expect(message).toHaveAttribute("id", `${base}-form-item-message`);
    expect(input).toHaveAttribute("aria-invalid", "true");
    expect(input).toHaveAttribute("aria-describedby", `${base}-form-item-message`);
    expect(screen.getByText("Username")).toHaveClass("text-red-600");

    await userEvent.type(input, "abc");
    await act(async () => {});
    expect(screen.queryByText("Username must be at least 3 characters")).toBeNull();
    expect(input).toHaveAttribute("aria-invalid", "false");
    expect(input).not.toHaveAttribute("aria-describedby");
  });

  it("points the control only at the description and message that are on the page", async () => {
    const describedTexts = (input: HTMLElement) =>
      (input.getAttribute("aria-describedby") ?? "")
        .split(" ")
        .filter(Boolean)
        .map((id) => document.getElementById(id)?.textContent ?? `missing #${id}`);

    for (const [props, before] of [
      [{}, []],
      [{ hint: "Your sign-in name" }, ["Your sign-in name"]],
      [{ description: "Letters only" }, ["Letters only"]],
      [{ description: "Letters only", hint: "Your sign-in name" }, ["Letters only", "Your sign-in name"]],
    ] as const) {
      const { unmount } = render(<UserNameForm {...props} />);
      const input = screen.getByLabelText("Username");
      expect(describedTexts(input)).toEqual(before);
      await userEvent.click(screen.getByRole("button", { name: "Send" }));
      await screen.findByText("Username must be at least 3 characters");
      expect(describedTexts(input)).toEqual([
        ...("description" in props ? [props.description] : []),
        "Username must be at least 3 characters",
      ]);
      unmount();
    }
  });

  it("gives each item its own ids", () => {
    render(
      <>
        <UserNameForm />
        <UserNameForm />
      </>,
    );
    const [first, second] = screen.getAllByLabelText("Username");
    expect(first.id).not.toBe(second.id);
  });

  it("shows its own content while the field is valid and the schema's message once it is not", async () => {
    render(<UserNameForm hint="Your sign-in name" />);
    expect(screen.getByText("Your sign-in name")).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "Send" }));
    expect(await screen.findByText("Username must be at least 3 characters")).toBeInTheDocument();
    expect(screen.queryByText("Your sign-in name")).toBeNull();
  });
});

const signInSchema = z.object({
  userName: z.string().min(3, "Username must be at least 3 characters"),
  password: z.string().min(8, "Password must be at least 8 characters"),
});

// The password field reads the form it sits in; the user name is handed the control.
function SignInFields() {
  const form = useForm<z.infer<typeof signInSchema>>({
    resolver: zodResolver(signInSchema),
    defaultValues: { userName: "", password: "" },
  });
  return (
    <Form {...form}>
      <form noValidate onSubmit={form.handleSubmit(() => {})}>
        <InputField control={form.control} name="userName" label="Username" autoComplete="username" />
        <InputField
          name="password"
          label="Password"
          type="password"
          autoComplete="current-password"
          placeholder="Your password"
          className="h-12"
          invalidClassName="border-red-400"
        />
        <button type="submit">Send</button>
      </form>
    </Form>
  );
}

describe("input fields", () => {
  it("label their input, pass its hints on and point it at the message once refused", async () => {
    render(<SignInFields />);
    const userName = screen.getByLabelText("Username");
    const password = screen.getByLabelText("Password");
    expect(userName).toHaveAttribute("autocomplete", "username");
    expect(userName).toHaveAttribute("name", "userName");
    expect(password).toHaveAttribute("type", "password");
    expect(password).toHaveAttribute("autocomplete", "current-password");
    expect(password).toHaveAttribute("placeholder", "Your password");
    expect(password).toHaveClass("h-12");
    expect(password).not.toHaveClass("border-red-400");

    await userEvent.type(userName, "salem");
    await userEvent.click(screen.getByRole("button", { name: "Send" }));
    const message = (await screen.findByText("Password must be at least 8 characters")).closest(
      "[data-slot=form-message]",
    )!;
    expect(password).toHaveAttribute("aria-invalid", "true");
    expect(password.getAttribute("aria-describedby")?.split(" ")).toContain(message.id);
    expect(password).toHaveClass("h-12", "border-red-400");
    expect(userName).toHaveAttribute("aria-invalid", "false");
    expect(userName).toHaveValue("salem");

    await userEvent.type(password, "long enough");
    await act(async () => {});
    expect(screen.queryByText("Password must be at least 8 characters")).toBeNull();
    expect(password).not.toHaveClass("border-red-400");
    expect(password).toHaveValue("long enough");
  });
});

const roomSchema = z.object({
  typeId: z
    .number()
    .optional()
    .refine((id): id is number => id !== undefined, "Choose a type"),
});

function RoomTypeForm({ sent }: { sent: (values: z.output<typeof roomSchema>) => void }) {
  const form = useForm<z.input<typeof roomSchema>, unknown, z.output<typeof roomSchema>>({
    resolver: zodResolver(roomSchema),
    defaultValues: { typeId: undefined },
  });
  return (
    <Form {...form}>
      <form noValidate onSubmit={form.handleSubmit(sent)}>
        <SelectField
          name="typeId"
          label="Type"
          placeholder="Choose..."
          options={[
            { value: "2", label: "General" },
            { value: "3", label: "Paediatric" },
          ]}
          toChoice={(id) => (id === undefined ? "" : String(id))}
          fromChoice={(choice) => Number.parseInt(choice, 10)}
        />
        <button type="submit">Send</button>
      </form>
    </Form>
  );
}

describe("select fields", () => {
  it("label their select, refuse no choice under it, and hand the form the choice as the field holds it", async () => {
    fillPointerGaps();
    const user = userEvent.setup();
    const sent = vi.fn();
    render(<RoomTypeForm sent={sent} />);
    const select = screen.getByRole("combobox", { name: "Type" });
    expect(select).toHaveTextContent("Choose...");

    await user.click(screen.getByRole("button", { name: "Send" }));
    const message = (await screen.findByText("Choose a type")).closest("[data-slot=form-message]")!;
    expect(select).toHaveAttribute("aria-invalid", "true");
    expect(select.getAttribute("aria-describedby")?.split(" ")).toContain(message.id);
    expect(sent).not.toHaveBeenCalled();

    await user.click(select);
    await user.click(within(await screen.findByRole("listbox")).getByRole("option", { name: "Paediatric" }));
    expect(select).toHaveTextContent("Paediatric");
    await user.click(screen.getByRole("button", { name: "Send" }));
    await vi.waitFor(() => expect(sent).toHaveBeenCalledOnce());
    expect(sent.mock.calls[0][0]).toEqual({ typeId: 3 });
    expect(screen.queryByText("Choose a type")).toBeNull();
  });
});
