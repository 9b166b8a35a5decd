import { zodResolver } from "@hookform/resolvers/zod";
import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useForm } from "react-hook-form";
import { describe, expect, it } from "vitest";
import { z } from "zod";
import { Form, FormControl, FormField, FormItem, FormLabel, FormMessage } from "./Form";
import { Input } from "./Input";

const schema = z.object({ userName: z.string().min(3, "Username must be at least 3 characters") });

function UserNameForm({ hint }: { hint?: string }) {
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
    expect(input).toHaveAttribute("aria-describedby", `${base}-form-item-description`);
    // A valid field without content of its own draws no message at all.
    expect(container.querySelector("[data-slot=form-message]")).toBeNull();

    await userEvent.click(screen.getByRole("button", { name: "Send" }));
    const message = await screen.findByText("Username must be at least 3 characters");
    expect(message).toHaveAttribute("id", `${base}-form-item-message`);
    expect(input).toHaveAttribute("aria-invalid", "true");
    expect(input).toHaveAttribute("aria-describedby", `${base}-form-item-description ${base}-form-item-message`);
    expect(screen.getByText("Username")).toHaveClass("text-red-400");

    await userEvent.type(input, "abc");
    await act(async () => {});
    expect(screen.queryByText("Username must be at least 3 characters")).toBeNull();
    expect(input).toHaveAttribute("aria-invalid", "false");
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
