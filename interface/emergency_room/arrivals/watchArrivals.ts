import type { QueryClient } from "@tanstack/react-query";
import { listOf } from "../../core";
import { useSessionStore, type SessionState } from "../../core/session";
import { currentLanguage, localization } from "../../kit/localization";
import { EmergencyRoomApi, emergencyRoomKeys } from "../api";
import { addUnseen, arrivalsStore } from "./arrivalsStore";
import { ArrivalsWatch, type AwaitingCases } from "./ArrivalsWatch";
import { playChime } from "./chime";
import { isWatchingFor, runWatch } from "./runningWatch";
import { notifyDesk } from "./deskNotification";
import { storedSeenIds } from "./seenIds";

// More than a burst of arrivals between two watches; the service allows up to 100.
export const WATCH_PAGE_SIZE = 50;

export async function fetchAwaitingCases(): Promise<AwaitingCases> {
  const answer = await EmergencyRoomApi.getCasesWithDetails(
    1,
    WATCH_PAGE_SIZE,
    { status: "AWAITING_RESPONSE" },
    { quiet: true },
  );
  if (answer?.success !== true) throw new Error("The cases awaiting response could not be read");
  const ids = listOf(answer)
    .map((emergencyCase) => emergencyCase.id)
    .filter(Number.isInteger);
  const total = answer.meta?.pagination?.total_count;
  return { ids, complete: typeof total === "number" && total <= ids.length };
}

/** The account the watch remembers for: only a signed-in emergency room has one. */
export function watchedAccount(state: SessionState): string | null {
  if (state.authType !== "emergency_room" || !state.accessToken || !state.emergencyRoom) return null;
  const { id, userName } = state.emergencyRoom;
  const account = id ?? userName;
  return typeof account === "string" || typeof account === "number" ? String(account) : "";
}

/** The alert's words in the interface language: "New case awaiting response", "2 new cases ...". */
export function arrivalsText(count: number, language = currentLanguage()): string {
  return localization().i18n.t("er.arrivals.newCases", { count, lng: language });
}

function alertArrivals(newIds: number[], queryClient: QueryClient | undefined): void {
  addUnseen(newIds);
  // The case list loads again when next shown, so the new rows are there to point out. No request
  // now: the list on screen finds them with its own next refresh.
  void queryClient?.invalidateQueries({ queryKey: emergencyRoomKeys.emergencyCasesAll(), refetchType: "none" });
  if (arrivalsStore.getState().muted) return;
  const language = currentLanguage();
  notifyDesk(arrivalsText(newIds.length, language), localization().i18n.t("er.arrivals.notificationBody"), language);
  void playChime();
}

let cache: QueryClient | undefined;

/**
 * Starts the watch for the emergency room signed in now, unless one runs for it already. It keeps
 * running whichever of the room's screens is open and whether the window is shown or not; the
 * session's end stops it.
 */
export function watchArrivalsOfSignedInRoom(queryClient: QueryClient): void {
  cache = queryClient;
  const account = watchedAccount(useSessionStore.getState());
  if (account === null || isWatchingFor(account)) return;
  const watch = new ArrivalsWatch({
    fetchAwaiting: fetchAwaitingCases,
    seen: storedSeenIds(account),
    onArrivals: (newIds) => alertArrivals(newIds, cache),
  });
  runWatch(account, watch);
}
