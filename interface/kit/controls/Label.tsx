import * as LabelPrimitive from "@radix-ui/react-label";
import type { ComponentProps } from "react";
import { mergeClasses } from "../theme/mergeClasses";

// The primitive keeps a double click from selecting the label's text.
export function Label({ className, ...props }: ComponentProps<typeof LabelPrimitive.Root>) {
  return (
    <LabelPrimitive.Root
      data-slot="label"
      className={mergeClasses("text-sm leading-none font-medium", className)}
      {...props}
    />
  );
}
