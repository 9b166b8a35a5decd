import { useQueryClient } from "@tanstack/react-query";
import { useEffect, type ReactNode } from "react";
import { useNavigate } from "react-router";
import { EmergencyRoomFrame, emergencyRoomEntries } from "../../core/frames/EmergencyRoomFrame";
import { pathMatches } from "../../core/routes/matchPath";
import { useLanguage } from "../../kit/localization";
import { useArrivals } from "./arrivalsStore";
import { ArrivalsBell } from "./ArrivalsBell";
import { CASES_PATH, OPEN_EVENT } from "./deskNotification";
import { useSessionStore } from "../../core/session";
import { arrivalsText, watchArrivalsOfSignedInRoom, watchedAccount } from "./watchArrivals";

/** Only a screen of this workspace may be opened from outside the page (a notification's click). */
export function isWorkspacePath(path: unknown): path is string {
  return (
    typeof path === "string" && path.startsWith("/") && emergencyRoomEntries.some(({ to }) => pathMatches(path, to))
  );
}

function useOpenRequests(): void {
  const navigate = useNavigate();
  useEffect(() => {
    const open = (event: Event) => {
      const path = (event as CustomEvent<{ path?: unknown } | null>).detail?.path;
      if (isWorkspacePath(path)) void navigate(path);
    };
    window.addEventListener(OPEN_EVENT, open);
    return () => window.removeEventListener(OPEN_EVENT, open);
  }, [navigate]);
}

export interface EmergencyRoomWorkspaceProps {
  children?: ReactNode;
  mainClassName?: string;
}

/** The emergency room's frame with the arrivals watch behind it: the count on Patients and the bell. */
export function EmergencyRoomWorkspace({ children, mainClassName }: EmergencyRoomWorkspaceProps) {
  const queryClient = useQueryClient();
  const language = useLanguage();
  const unseen = useArrivals((state) => state.unseen.length);
  const account = useSessionStore(watchedAccount);
  // Again when another room signs in while the frame stays: the last one's watch ended with its session.
  useEffect(() => watchArrivalsOfSignedInRoom(queryClient), [queryClient, account]);
  useOpenRequests();

  const counts = { [CASES_PATH]: { value: unseen, label: arrivalsText(unseen, language) } };
  return (
    <EmergencyRoomFrame mainClassName={mainClassName} counts={counts} tools={<ArrivalsBell />}>
      {children}
    </EmergencyRoomFrame>
  );
}
