import { Slot } from "@radix-ui/react-slot";
import { cva, type VariantProps } from "class-variance-authority";
import type { ComponentProps } from "react";
import { mergeClasses } from "../theme/mergeClasses";

const solid = "border text-white";

// Class names are written out whole so that the style sheet build finds them.
export const buttonVariants = cva(
  "inline-flex items-center justify-center gap-2 whitespace-nowrap rounded-standard font-medium transition-colors cursor-pointer focus:outline-none focus:ring-2 focus:ring-offset-2 disabled:pointer-events-none disabled:opacity-50 [&_svg]:shrink-0",
  {
    variants: {
      variant: {
        "primary-solid": `${solid} bg-primary-500 border-primary-600 hover:bg-primary-525 active:bg-primary-550 focus:ring-primary-300`,
        "primary-outline":
          "border border-primary-500 text-primary-500 hover:bg-primary-50 hover:text-primary-550 active:bg-primary-100 active:text-primary-600 focus:ring-primary-300",
        "primary-ghost":
          "text-primary-500 hover:bg-primary-50 hover:text-primary-550 active:bg-primary-100 active:text-primary-600 focus:ring-primary-300",
        "secondary-solid": `${solid} bg-secondary-500 border-secondary-600 hover:bg-secondary-525 active:bg-secondary-550 focus:ring-secondary-300`,
        "secondary-outline":
          "border border-secondary-500 text-secondary-500 hover:bg-secondary-50 hover:text-secondary-550 active:bg-secondary-100 active:text-secondary-600 focus:ring-secondary-300",
        "secondary-ghost":
          "text-secondary-500 hover:bg-secondary-50 hover:text-secondary-550 active:bg-secondary-100 active:text-secondary-600 focus:ring-secondary-300",
        "dark-solid": `${solid} bg-neutral-700 border-neutral-800 hover:bg-neutral-725 active:bg-neutral-750 focus:ring-neutral-500`,
        "dark-outline":
          "border border-neutral-600 text-neutral-600 hover:bg-neutral-50 hover:text-neutral-750 active:bg-neutral-300 active:text-neutral-800 focus:ring-neutral-500",
        "dark-ghost":
          "text-neutral-700 hover:bg-neutral-200 active:bg-neutral-300 active:text-neutral-800 focus:ring-neutral-500",
        "light-solid":
          "border bg-neutral-300 border-neutral-400/50 text-neutral-800 hover:bg-neutral-325 active:bg-neutral-350 focus:ring-neutral-400",
        "light-outline":
          "border border-neutral-500 text-neutral-500 hover:bg-neutral-150 hover:text-neutral-750 active:bg-neutral-200 active:text-neutral-800 focus:ring-neutral-400",
        "light-ghost":
          "text-neutral-700 hover:bg-neutral-100 hover:text-neutral-750 active:bg-neutral-200 active:text-neutral-800 focus:ring-neutral-400",
        "success-solid": `${solid} bg-success-500 border-success-600 hover:bg-success-525 active:bg-success-550 focus:ring-success-300`,
        "success-outline":
          "border border-success-500 text-success-500 hover:bg-success-50 hover:text-success-650 active:bg-success-100 active:text-success-700 focus:ring-success-300",
        "success-ghost":
          "text-success-600 hover:bg-success-50 hover:text-success-650 active:bg-success-100 active:text-success-700 focus:ring-success-300",
        "error-solid": `${solid} bg-error-500 border-error-600 hover:bg-error-525 active:bg-error-550 focus:ring-error-300`,
        "error-outline":
          "border border-error-500 text-error-500 hover:bg-error-50 hover:text-error-650 active:bg-error-100 active:text-error-700 focus:ring-error-300",
        "error-ghost":
          "text-error-600 hover:bg-error-50 hover:text-error-650 active:bg-error-100 active:text-error-700 focus:ring-error-300",
        "warning-solid": `${solid} bg-warning-500 border-warning-600 hover:bg-warning-525 active:bg-warning-550 focus:ring-warning-300`,
        "warning-outline":
          "border border-warning-500 text-warning-500 hover:bg-warning-50 hover:text-warning-650 active:bg-warning-100 active:text-warning-700 focus:ring-warning-300",
        "warning-ghost":
          "text-warning-600 hover:bg-warning-50 hover:text-warning-650 active:bg-warning-100 active:text-warning-700 focus:ring-warning-300",
        "info-solid": `${solid} bg-info-500 border-info-600 hover:bg-info-525 active:bg-info-550 focus:ring-info-300`,
        "info-outline":
          "border border-info-500 text-info-500 hover:bg-info-50 hover:text-info-650 active:bg-info-100 active:text-info-700 focus:ring-info-300",
        "info-ghost":
          "text-info-600 hover:bg-info-50 hover:text-info-650 active:bg-info-100 active:text-info-700 focus:ring-info-300",
        "emerald-solid": `${solid} bg-emerald-500 border-emerald-600 hover:bg-emerald-525 active:bg-emerald-550 focus:ring-emerald-300`,
        "emerald-outline":
          "border border-emerald-500 text-emerald-500 hover:bg-emerald-50 hover:text-emerald-650 active:bg-emerald-100 active:text-emerald-700 focus:ring-emerald-300",
        "emerald-ghost":
          "text-emerald-600 hover:bg-emerald-50 hover:text-emerald-650 active:bg-emerald-100 active:text-emerald-700 focus:ring-emerald-300",
      },
      size: {
        default: "h-9 px-6 py-2",
        sm: "h-8 px-3 text-sm",
        lg: "h-11 px-8 text-xl font-semibold",
        icon: "size-9",
        "small-icon": "size-8",
      },
    },
    defaultVariants: {
      variant: "secondary-solid",
      size: "default",
    },
  },
);

export type ButtonVariant = NonNullable<VariantProps<typeof buttonVariants>["variant"]>;
export type ButtonSize = NonNullable<VariantProps<typeof buttonVariants>["size"]>;

export const buttonVariantNames = Object.keys(
  // Kept in step with the variant table above for the gallery and the tests.
  {
    "primary-solid": 1,
    "primary-outline": 1,
    "primary-ghost": 1,
    "secondary-solid": 1,
    "secondary-outline": 1,
    "secondary-ghost": 1,
    "dark-solid": 1,
    "dark-outline": 1,
    "dark-ghost": 1,
    "light-solid": 1,
    "light-outline": 1,
    "light-ghost": 1,
    "success-solid": 1,
    "success-outline": 1,
    "success-ghost": 1,
    "error-solid": 1,
    "error-outline": 1,
    "error-ghost": 1,
    "warning-solid": 1,
    "warning-outline": 1,
    "warning-ghost": 1,
    "info-solid": 1,
    "info-outline": 1,
    "info-ghost": 1,
    "emerald-solid": 1,
    "emerald-outline": 1,
    "emerald-ghost": 1,
  } satisfies Record<ButtonVariant, 1>,
) as ButtonVariant[];

export const buttonSizeNames: ButtonSize[] = ["default", "sm", "lg", "icon", "small-icon"];

export type ButtonProps = ComponentProps<"button"> &
  VariantProps<typeof buttonVariants> & {
    /** Draws the child element (a link, say) with the button's look instead of a button. */
    asChild?: boolean;
  };

export function Button({ className, variant, size, asChild = false, ...props }: ButtonProps) {
  const Component = asChild ? Slot : "button";
  return (
    <Component data-slot="button" className={mergeClasses(buttonVariants({ variant, size }), className)} {...props} />
  );
}
