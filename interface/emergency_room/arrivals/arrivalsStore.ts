import { createStore, useStore } from "zustand";

export const HIGHLIGHT_MS = 10_000;
export const MUTED_KEY = "tekrin-arrivals-muted";

export interface ArrivalsState {
  /** Cases announced and not yet looked at on the cases screen: the count on its navigation entry. */
  unseen: number[];
  /** Cases the user has opened the cases screen for, to point out once their rows are drawn. */
  pending: number[];
  /** Cases pointed out on the cases screen for a while. */
  highlighted: number[];
  /** No chime and no desktop notification; the count and the highlight stay. */
  muted: boolean;
}

function readMuted(): boolean {
  try {
    return window.localStorage.getItem(MUTED_KEY) === "true";
  } catch {
    return false;
  }
}

function storeMuted(muted: boolean): void {
  try {
    if (muted) window.localStorage.setItem(MUTED_KEY, "true");
    else window.localStorage.removeItem(MUTED_KEY);
  } catch {
    // Not remembered this time; the choice holds until the page closes.
  }
}

export const arrivalsStore = createStore<ArrivalsState>(() => ({
  unseen: [],
  pending: [],
  highlighted: [],
  muted: readMuted(),
}));

export function useArrivals<T>(select: (state: ArrivalsState) => T): T {
  return useStore(arrivalsStore, select);
}

export function addUnseen(ids: readonly number[]): void {
  arrivalsStore.setState(({ unseen }) => ({ unseen: [...new Set([...ids, ...unseen])] }));
}

const highlightTimers = new Set<ReturnType<typeof setTimeout>>();

/**
 * The cases screen is in view with these rows: its unseen cases count as seen now, and each stands
 * out for ten seconds from the moment its row is there (a row may come with the list's next load).
 */
export function lookAtCases(shownIds: readonly number[]): void {
  const { unseen, pending, highlighted } = arrivalsStore.getState();
  if (unseen.length === 0 && pending.length === 0) return;
  const waiting = [...new Set([...unseen, ...pending])];
  const shown = waiting.filter((id) => shownIds.includes(id) && !highlighted.includes(id));
  if (unseen.length === 0 && shown.length === 0) return;
  arrivalsStore.setState({
    unseen: [],
    pending: waiting.filter((id) => !shown.includes(id)),
    highlighted: shown.length > 0 ? [...highlighted, ...shown] : highlighted,
  });
  if (shown.length === 0) return;
  const timer = setTimeout(() => {
    highlightTimers.delete(timer);
    arrivalsStore.setState((state) => ({ highlighted: state.highlighted.filter((id) => !shown.includes(id)) }));
  }, HIGHLIGHT_MS);
  highlightTimers.add(timer);
}

/** Leaving the cases screen: cases not drawn by then are not pointed out on a later visit. */
export function leaveCases(): void {
  if (arrivalsStore.getState().pending.length > 0) arrivalsStore.setState({ pending: [] });
}

export function setMuted(muted: boolean): void {
  storeMuted(muted);
  arrivalsStore.setState({ muted });
}

/** A session's arrivals end with it; the mute choice belongs to the device and stays. */
export function forgetArrivals(): void {
  for (const timer of highlightTimers) clearTimeout(timer);
  highlightTimers.clear();
  arrivalsStore.setState({ unseen: [], pending: [], highlighted: [] });
}
