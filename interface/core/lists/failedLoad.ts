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
 * Tells the user once when a polled list starts failing, not at every failed poll after it; the
 * next successful load ends the outage. A failure already in the cache when the screen opens was
 * reported when it happened.
 */
export function useOutageNotice(list: ListLoad, notify: (message: string) => void): void {
  const failing = useRef(list.status === "error");
  useEffect(() => {
    if (list.status === "success") failing.current = false;
    if (list.status !== "error" || failing.current) return;
    failing.current = true;
    notify(failureMessage(list.error));
  }, [list.status, list.error, notify]);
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
