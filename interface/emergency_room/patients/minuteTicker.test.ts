// @vitest-environment node
import { describe, expect, it } from "vitest";
import { createMinuteTicker, MINUTE_MS, type TickerClock } from "./minuteTicker";

// A clock turned by hand: its timers run only when the test moves it on.
function handClock(start: number) {
  let now = start;
  const timers = new Map<number, { ms: number; tick: () => void }>();
  let next = 1;
  const clock: TickerClock = {
    now: () => now,
    every(ms, tick) {
      const id = next++;
      timers.set(id, { ms, tick });
      return () => timers.delete(id);
    },
  };
  return {
    clock,
    timers,
    advance(ms: number) {
      now += ms;
      for (const timer of [...timers.values()]) if (ms >= timer.ms) timer.tick();
    },
  };
}

describe("the minute ticker", () => {
  it("runs one timer for all its subscribers, tells each of them every minute, and stops with the last", () => {
    const hand = handClock(1_000);
    const ticker = createMinuteTicker(hand.clock);
    const heard: string[] = [];
    const leaveA = ticker.subscribe(() => heard.push(`a ${ticker.now()}`));
    const leaveB = ticker.subscribe(() => heard.push(`b ${ticker.now()}`));
    expect([...hand.timers.values()].map((timer) => timer.ms)).toEqual([MINUTE_MS]);

    hand.advance(MINUTE_MS);
    expect(heard).toEqual([`a ${1_000 + MINUTE_MS}`, `b ${1_000 + MINUTE_MS}`]);
    leaveA();
    hand.advance(MINUTE_MS);
    expect(heard.slice(2)).toEqual([`b ${1_000 + 2 * MINUTE_MS}`]);
    leaveB();
    expect(hand.timers.size).toBe(0);
  });

  it("starts again from the time of the new subscriber, not the time it last ticked", () => {
    const hand = handClock(0);
    const ticker = createMinuteTicker(hand.clock);
    ticker.subscribe(() => undefined)();
    hand.advance(10 * MINUTE_MS);
    expect(ticker.now()).toBe(0);
    ticker.subscribe(() => undefined);
    expect(ticker.now()).toBe(10 * MINUTE_MS);
    expect(hand.timers.size).toBe(1);
  });
});
