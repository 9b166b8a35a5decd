import type { ComponentProps } from "react";
import { mergeClasses } from "../theme/mergeClasses";

export function SectionHeading({ className, children, ...props }: ComponentProps<"h2">) {
  return (
    <h2
      data-slot="section-heading"
      className={mergeClasses("relative isolate inline-block text-4xl text-secondary-800", className)}
      {...props}
    >
      {children}
      <span
        aria-hidden="true"
        className="absolute right-0 bottom-2 -z-10 h-3/5 w-full rounded-standard border border-secondary-600/5 bg-secondary-50/50 shadow-sm"
      />
    </h2>
  );
}
