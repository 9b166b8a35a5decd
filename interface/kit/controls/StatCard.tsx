import { cva, type VariantProps } from "class-variance-authority";
import type { ReactNode } from "react";
import { mergeClasses } from "../theme/mergeClasses";

const statCardVariants = cva("flex w-full flex-col rounded-standard border p-4 shadow-sm", {
  variants: {
    variant: {
      default: "border-neutral-50/40 bg-white text-secondary-700",
      "secondary-light": "border-secondary-100/40 bg-secondary-50 text-secondary-900",
      "secondary-dark": "border-secondary-700/40 bg-secondary-900 text-secondary-50",
    },
  },
  defaultVariants: { variant: "default" },
});

export type StatCardVariant = NonNullable<VariantProps<typeof statCardVariants>["variant"]>;

export interface StatCardProps {
  icon: ReactNode;
  number: ReactNode;
  title: ReactNode;
  variant?: StatCardVariant;
  className?: string;
}

export function StatCard({ icon, number, title, variant, className }: StatCardProps) {
  return (
    <div data-slot="stat-card" className={mergeClasses(statCardVariants({ variant }), className)}>
      <div className="w-7 [&_svg]:size-7">{icon}</div>
      <div className="mt-10 flex flex-col gap-2">
        <span className="text-7xl leading-10 font-bold">{number}</span>
        <span className="text-2xl leading-7">{title}</span>
      </div>
    </div>
  );
}
