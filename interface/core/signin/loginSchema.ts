import { z } from "zod";

// Fixed English messages in both languages. The length counts the name as typed; the trimmed
// name is what is sent.
export const loginSchema = z.object({
  userName: z
    .string()
    .min(3, "Username must be at least 3 characters")
    .transform((userName) => userName.trim()),
  password: z.string().min(12, "Password must be at least 12 characters"),
});

export type LoginInput = z.input<typeof loginSchema>;
export type LoginValues = z.output<typeof loginSchema>;

export function signInErrorText(failure: unknown, translate: (key: string) => string): string {
  const message = (failure as { message?: unknown } | null)?.message;
  if (message === "Invalid credentials") return translate("auth.errors.invalidCredentials");
  if (message === "SERVER_ERROR") return translate("auth.errors.serverError");
  if (typeof message === "string" && message) return message;
  return translate("common.errors.unexpected");
}
