import type { UseQueryResult } from "@tanstack/react-query";
import { useEffect, useRef } from "react";
import { failureMessage } from "../api/ServiceClient";

type ListLoad = Pick<UseQueryResult, "status" | "error" | "errorUpdatedAt" | "data">;

/**
 * Tells the user once per failed load, after its retry. A failure already in the cache when the
 * screen opens was reported when it happened.
 */
export function useFailedLoadNotice(list: ListLoad, notify: (message: string) => void): void {
  const reported = useRef(list.errorUpdatedAt);
  // Runs again whenever `notify` is a new function; the time of the failure keeps it to one notice.
  useEffect(() => {
    if (list.status !== "error" || list.errorUpdatedAt <= reported.current) return;
    reported.current = list.errorUpdatedAt;
    notify(failureMessage(list.error));
  }, [list.status, list.errorUpdatedAt, list.error, notify]);
}

/**
 * A list that never loaded says why in place of its rows; one that loaded before keeps its rows,
 * which are then no longer current.
 */
export function failedLoadOf(list: ListLoad): { neverLoaded?: string; notCurrent: boolean } {
  if (list.status !== "error") return { notCurrent: false };
  return list.data === undefined
    ? { neverLoaded: failureMessage(list.error), notCurrent: false }
    : { notCurrent: true };
}
