import type { ReactNode } from "react";
import { directionOf } from "../localization";
import { SectionHeading } from "./SectionHeading";
import { TabsContent } from "./Tabs";

export interface TitledTabPanelProps {
  value: string;
  title: ReactNode;
  children: ReactNode;
  language: string;
  className?: string;
  /** Controls beside the title, such as the report's print button. */
  actions?: ReactNode;
}

export function TitledTabPanel({ value, title, children, language, className, actions }: TitledTabPanelProps) {
  return (
    <TabsContent value={value} dir={directionOf(language)} className={className}>
      <div className="p-4">
        {/* On paper the report's own heading names it. */}
        <div className="mb-2 flex items-center justify-between gap-4 print:hidden">
          <SectionHeading>{title}</SectionHeading>
          {actions}
        </div>
        <div className="mx-auto w-full max-w-5xl">{children}</div>
      </div>
    </TabsContent>
  );
}
