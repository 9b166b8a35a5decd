import { createContext, useContext, useSyncExternalStore } from "react";

export const MINUTE_MS = 60_000;

export interface TickerClock {
  now(): number;
  /** Calls `tick` every `ms` until the returned function is called. */
  every(ms: number, tick: () => void): () => void;
}

const systemClock: TickerClock = {
  now: () => Date.now(),
  every: (ms, tick) => {
    const id = setInterval(tick, ms);
    return () => clearInterval(id);
  },
};

export interface MinuteTicker {
  subscribe(listener: () => void): () => void;
  now(): number;
}

/**
 * One timer for every waiting time on the screen: they all move on the same tick, and the timer
 * runs only while one of them is shown.
 */
export function createMinuteTicker(clock: TickerClock = systemClock): MinuteTicker {
  let now = clock.now();
  const listeners = new Set<() => void>();
  let stop: (() => void) | undefined;
  const tick = () => {
    now = clock.now();
    for (const listener of listeners) listener();
  };
  return {
    subscribe(listener) {
      listeners.add(listener);
      if (!stop) {
        // Time went on while nobody watched.
        now = clock.now();
        stop = clock.every(MINUTE_MS, tick);
      }
      return () => {
        listeners.delete(listener);
        if (listeners.size === 0) {
          stop?.();
          stop = undefined;
        }
      };
    },
    now: () => now,
  };
}

export const MinuteTickerContext = createContext<MinuteTicker>(createMinuteTicker());

/** The time of the last minute tick, in milliseconds; the caller redraws on each tick. */
export function useMinuteNow(): number {
  const ticker = useContext(MinuteTickerContext);
  return useSyncExternalStore(ticker.subscribe, ticker.now);
}
