import { ChartColumnBig, Stethoscope, User } from "lucide-react";
import type { ReactNode } from "react";
import { WorkspaceFrame, type NavigationEntry } from "./WorkspaceFrame";

export const emergencyRoomEntries: readonly NavigationEntry[] = [
  { labelKey: "navigation.reports", to: "/er/reports", Icon: ChartColumnBig },
  { labelKey: "navigation.physicians", to: "/er/physicians", Icon: Stethoscope },
  { labelKey: "navigation.patients", to: "/er/patients", Icon: User },
];

export interface EmergencyRoomFrameProps {
  children?: ReactNode;
  /** Extra styles for the main area; a screen may drop its inner margin with them. */
  mainClassName?: string;
}

export function EmergencyRoomFrame({ children, mainClassName }: EmergencyRoomFrameProps) {
  return (
    <WorkspaceFrame entries={emergencyRoomEntries} mainClassName={mainClassName}>
      {children}
    </WorkspaceFrame>
  );
}
