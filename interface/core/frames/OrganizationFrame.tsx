import { Building2, ChartColumnBig, House } from "lucide-react";
import type { ReactNode } from "react";
import { WorkspaceFrame, type NavigationEntry } from "./WorkspaceFrame";

export const organizationEntries: readonly NavigationEntry[] = [
  { labelKey: "navigation.home", to: "/home", Icon: House },
  { labelKey: "navigation.erRooms", to: "/er-rooms", Icon: Building2 },
  { labelKey: "navigation.reports", to: "/reports", Icon: ChartColumnBig },
];

export function OrganizationFrame({ children }: { children?: ReactNode }) {
  return <WorkspaceFrame entries={organizationEntries}>{children}</WorkspaceFrame>;
}
