import type { ComponentProps } from "react";
import { mergeClasses } from "../theme/mergeClasses";

// Shared with the select trigger, which looks like a text field.
export const fieldLook =
  "h-9 w-full rounded-standard border border-neutral-500 bg-white px-3 py-2 text-neutral-800 transition-colors hover:border-neutral-600 focus:border-secondary-900 disabled:cursor-not-allowed disabled:bg-neutral-100 disabled:opacity-50";

export function Input({ className, type, ...props }: ComponentProps<"input">) {
  return (
    <input
      type={type}
      data-slot="input"
      className={mergeClasses(fieldLook, "flex font-normal shadow-inner placeholder:text-neutral-500", className)}
      {...props}
    />
  );
}
