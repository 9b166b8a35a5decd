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
}

export function TitledTabPanel({ value, title, children, language, className }: TitledTabPanelProps) {
  return (
    <TabsContent value={value} dir={directionOf(language)} className={className}>
      <div className="p-4">
        <div className="mb-2 flex">
          <SectionHeading>{title}</SectionHeading>
        </div>
        <div className="mx-auto w-full max-w-5xl">{children}</div>
      </div>
    </TabsContent>
  );
}
