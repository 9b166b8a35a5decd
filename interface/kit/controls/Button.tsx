import { Slot } from "@radix-ui/react-slot";
import { cva, type VariantProps } from "class-variance-authority";
import type { ComponentProps } from "react";
import { mergeClasses } from "../theme/mergeClasses";

const solid = "border text-white";

// Class names are written out whole so that the style sheet build finds them.
export const buttonVariants = cva(
  "inline-flex items-center justify-center gap-2 whitespace-nowrap rounded-standard font-medium transition-colors cursor-pointer disabled:pointer-events-none disabled:opacity-50 [&_svg]:shrink-0",
  {
    variants: {
      variant: {
        // No primary shade carries white text at 4.5:1, so primary buttons write in near-black.
        "primary-solid":
          "border text-neutral-900 bg-primary-500 border-primary-600 hover:bg-primary-525 active:bg-primary-550",
        "primary-outline":
          "border border-primary-600 text-neutral-800 hover:bg-primary-50 hover:text-neutral-900 active:bg-primary-100 active:text-neutral-900",
        "primary-ghost":
          "text-neutral-800 hover:bg-primary-50 hover:text-neutral-900 active:bg-primary-100 active:text-neutral-900",
        "secondary-solid": `${solid} bg-secondary-900 border-secondary-950 hover:bg-secondary-950 active:bg-secondary-950`,
        "secondary-outline":
          "border border-secondary-900 text-secondary-900 hover:bg-secondary-50 hover:text-secondary-950 active:bg-secondary-100 active:text-secondary-950",
        "secondary-ghost":
          "text-secondary-900 hover:bg-secondary-50 hover:text-secondary-950 active:bg-secondary-100 active:text-secondary-950",
        "dark-solid": `${solid} bg-neutral-700 border-neutral-800 hover:bg-neutral-725 active:bg-neutral-750`,
        "dark-outline":
          "border border-neutral-600 text-neutral-600 hover:bg-neutral-50 hover:text-neutral-750 active:bg-neutral-300 active:text-neutral-800",
        "dark-ghost": "text-neutral-700 hover:bg-neutral-200 active:bg-neutral-300 active:text-neutral-800",
        "light-solid":
          "border bg-neutral-300 border-neutral-400/50 text-neutral-800 hover:bg-neutral-325 active:bg-neutral-350",
        "light-outline":
          "border border-neutral-500 text-neutral-500 hover:bg-neutral-150 hover:text-neutral-750 active:bg-neutral-200 active:text-neutral-800",
        "light-ghost":
          "text-neutral-700 hover:bg-neutral-100 hover:text-neutral-750 active:bg-neutral-200 active:text-neutral-800",
        // success-700 is the palette's darkest shade: pressing keeps the lightest tint under it.
        "success-solid": `${solid} bg-success-700 border-success-700 hover:bg-success-700 active:bg-success-700`,
        "success-outline":
          "border border-success-700 text-success-700 hover:bg-success-50 hover:text-success-700 active:bg-success-50 active:text-success-700",
        "success-ghost":
          "text-success-700 hover:bg-success-50 hover:text-success-700 active:bg-success-50 active:text-success-700",
        "error-solid": `${solid} bg-error-500 border-error-600 hover:bg-error-525 active:bg-error-550`,
        "error-outline":
          "border border-error-500 text-error-525 hover:bg-error-50 hover:text-error-650 active:bg-error-100 active:text-error-700",
        "error-ghost":
          "text-error-600 hover:bg-error-50 hover:text-error-650 active:bg-error-100 active:text-error-700",
        "warning-solid": `${solid} bg-warning-600 border-warning-650 hover:bg-warning-650 active:bg-warning-700`,
        "warning-outline":
          "border border-warning-600 text-warning-650 hover:bg-warning-50 hover:text-warning-650 active:bg-warning-100 active:text-warning-700",
        "warning-ghost":
          "text-warning-650 hover:bg-warning-50 hover:text-warning-650 active:bg-warning-100 active:text-warning-700",
        "info-solid": `${solid} bg-info-650 border-info-700 hover:bg-info-700 active:bg-info-700`,
        "info-outline":
          "border border-info-650 text-info-650 hover:bg-info-50 hover:text-info-650 active:bg-info-100 active:text-info-700",
        "info-ghost": "text-info-650 hover:bg-info-50 hover:text-info-650 active:bg-info-100 active:text-info-700",
        "emerald-solid": `${solid} bg-emerald-700 border-emerald-800 hover:bg-emerald-800 active:bg-emerald-800`,
        "emerald-outline":
          "border border-emerald-700 text-emerald-700 hover:bg-emerald-50 hover:text-emerald-700 active:bg-emerald-100 active:text-emerald-700",
        "emerald-ghost":
          "text-emerald-700 hover:bg-emerald-50 hover:text-emerald-700 active:bg-emerald-100 active:text-emerald-700",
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
