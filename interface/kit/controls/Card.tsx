import type { ComponentProps } from "react";
import { mergeClasses } from "../theme/mergeClasses";

export function Card({ className, ...props }: ComponentProps<"div">) {
  return (
    <div
      data-slot="card"
      className={mergeClasses("rounded-standard bg-white p-6 text-neutral-600 shadow-sm", className)}
      {...props}
    />
  );
}
