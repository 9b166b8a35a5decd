import { useCallback, useEffect, useRef } from "react";
import { leaveCases, lookAtCases, useArrivals } from "./arrivalsStore";

/**
 * For the cases screen: while it is in view, the new cases count as seen (the navigation count
 * goes), and those among the rows shown stand out for ten seconds. A hidden window sees nothing,
 * so the count stays until the user comes back.
 */
export function useArrivalHighlights(shownIds: readonly number[]): (id: number) => boolean {
  const unseen = useArrivals((state) => state.unseen);
  const pending = useArrivals((state) => state.pending);
  const highlighted = useArrivals((state) => state.highlighted);
  const shown = useRef(shownIds);

  useEffect(() => {
    shown.current = shownIds;
    if (!document.hidden) lookAtCases(shownIds);
  }, [shownIds, unseen, pending]);

  useEffect(() => {
    const look = () => {
      if (!document.hidden) lookAtCases(shown.current);
    };
    document.addEventListener("visibilitychange", look);
    return () => {
      document.removeEventListener("visibilitychange", look);
      leaveCases();
    };
  }, []);

  return useCallback((id: number) => highlighted.includes(id), [highlighted]);
}
