import type { ComponentProps } from "react";
import { mergeClasses } from "../theme/mergeClasses";

export interface SectionHeadingProps extends ComponentProps<"h1"> {
  /** The screen's own heading is the one h1; a heading of one part among several is an h2. */
  level?: 1 | 2;
}

export function SectionHeading({ className, children, level = 1, ...props }: SectionHeadingProps) {
  const Heading = level === 1 ? "h1" : "h2";
  return (
    <Heading
      data-slot="section-heading"
      className={mergeClasses("relative isolate inline-block text-4xl text-secondary-800", className)}
      {...props}
    >
      {children}
      <span
        aria-hidden="true"
        className="absolute right-0 bottom-2 -z-10 h-3/5 w-full rounded-standard border border-secondary-600/5 bg-secondary-50/50 shadow-sm"
      />
    </Heading>
  );
}
