import * as TabsPrimitive from "@radix-ui/react-tabs";
import type { ComponentProps } from "react";
import { mergeClasses } from "../theme/mergeClasses";

export const Tabs = TabsPrimitive.Root;

export function TabsList({ className, ...props }: ComponentProps<typeof TabsPrimitive.List>) {
  return (
    <TabsPrimitive.List
      data-slot="tabs-list"
      className={mergeClasses("inline-flex items-center bg-white", className)}
      {...props}
    />
  );
}

export function TabsTrigger({ className, ...props }: ComponentProps<typeof TabsPrimitive.Trigger>) {
  return (
    <TabsPrimitive.Trigger
      data-slot="tabs-trigger"
      className={mergeClasses(
        "relative isolate inline-flex cursor-pointer items-center justify-center border-b-2 border-transparent px-4 py-1.5 font-medium whitespace-nowrap transition-colors disabled:pointer-events-none disabled:opacity-50",
        "data-[state=active]:border-secondary-900 data-[state=active]:text-secondary-900",
        "before:absolute before:inset-x-0 before:top-1/6 before:-z-10 before:h-2/3 before:rounded-standard before:transition-colors hover:before:bg-neutral-50/20",
        className,
      )}
      {...props}
    />
  );
}

export function TabsContent({ className, ...props }: ComponentProps<typeof TabsPrimitive.Content>) {
  return <TabsPrimitive.Content data-slot="tabs-content" className={mergeClasses("mt-2", className)} {...props} />;
}
