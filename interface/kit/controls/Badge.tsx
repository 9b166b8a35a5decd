import { Slot } from "@radix-ui/react-slot";
import { cva, type VariantProps } from "class-variance-authority";
import type { ComponentProps } from "react";
import { mergeClasses } from "../theme/mergeClasses";

export const badgeVariants = cva(
  "inline-flex w-fit items-center rounded-standard px-2.5 py-0.5 text-xs font-semibold whitespace-nowrap transition-colors select-none",
  {
    variants: {
      variant: {
        default: "bg-neutral-600 text-neutral-50 hover:bg-neutral-600/90",
        secondary: "bg-secondary-900 text-neutral-50 hover:bg-secondary-950",
        success: "bg-success-50 text-success-700 hover:bg-success-50/90",
        warning: "bg-warning-200 text-warning-700 hover:bg-warning-200/90",
        error: "bg-error-100 text-error-700 hover:bg-error-100/90",
        info: "bg-info-200 text-info-700 hover:bg-info-200/90",
        emerald: "bg-emerald-200 text-emerald-700 hover:bg-emerald-200/90",
        light: "bg-white shadow-sm hover:bg-white/90",
        dark: "bg-neutral-900 text-neutral-200 shadow-sm hover:bg-neutral-900/90",
        outline: "border border-neutral-900 text-neutral-900",
      },
    },
    defaultVariants: { variant: "default" },
  },
);

export type BadgeVariant = NonNullable<VariantProps<typeof badgeVariants>["variant"]>;
export const badgeVariantNames: BadgeVariant[] = [
  "default",
  "secondary",
  "success",
  "warning",
  "error",
  "info",
  "emerald",
  "light",
  "dark",
  "outline",
];

export type BadgeProps = ComponentProps<"span"> & VariantProps<typeof badgeVariants> & { asChild?: boolean };

export function Badge({ className, variant, asChild = false, ...props }: BadgeProps) {
  const Component = asChild ? Slot : "span";
  return <Component data-slot="badge" className={mergeClasses(badgeVariants({ variant }), className)} {...props} />;
}
