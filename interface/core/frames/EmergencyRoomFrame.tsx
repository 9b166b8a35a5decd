import { ChartColumnBig, Stethoscope, User } from "lucide-react";
import type { ReactNode } from "react";
import { WorkspaceFrame, type NavigationCount, type NavigationEntry } from "./WorkspaceFrame";

export const emergencyRoomEntries: readonly NavigationEntry[] = [
  { labelKey: "navigation.reports", to: "/er/reports", Icon: ChartColumnBig },
  { labelKey: "navigation.physicians", to: "/er/physicians", Icon: Stethoscope },
  { labelKey: "navigation.patients", to: "/er/patients", Icon: User },
];

export interface EmergencyRoomFrameProps {
  children?: ReactNode;
  /** Extra styles for the main area; a screen may drop its inner margin with them. */
  mainClassName?: string;
  /** Counts on the navigation entries, by target. */
  counts?: Readonly<Record<string, NavigationCount | undefined>>;
  /** Workspace controls in the sidebar, above the language toggle. */
  tools?: ReactNode;
}

export function EmergencyRoomFrame({ children, mainClassName, counts, tools }: EmergencyRoomFrameProps) {
  return (
    <WorkspaceFrame entries={emergencyRoomEntries} mainClassName={mainClassName} counts={counts} tools={tools}>
      {children}
    </WorkspaceFrame>
  );
}
