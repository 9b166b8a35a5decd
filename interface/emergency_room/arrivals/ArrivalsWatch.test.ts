// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ArrivalsWatch, type AwaitingCases } from "./ArrivalsWatch";
import { SEEN_IDS_KEY_PREFIX, storedSeenIds } from "./seenIds";

type Answer = AwaitingCases | "unreachable";

const all = (...ids: number[]): Answer => ({ ids, complete: true });
const firstPageOf = (...ids: number[]): Answer => ({ ids, complete: false });

interface WatchCase {
  name: string;
  /** What local storage holds per account before the watch starts. */
  stored: Record<string, number[]>;
  account: string;
  answers: Answer[];
  /** Seconds after the start at which each answer was asked for. */
  askedAt: number[];
  announced: number[][];
  remembered: number[];
}

// prettier-ignore
const watchCases: WatchCase[] = [
  { name: "a first watch for the account only records what is there",
    stored: {}, account: "7", answers: [all(3, 2, 1), all(3, 2, 1)], askedAt: [0, 20],
    announced: [], remembered: [3, 2, 1] },
  { name: "new ids are announced once, together, at the watch that finds them",
    stored: {}, account: "7", answers: [all(1), all(3, 2, 1), all(3, 2, 1)], askedAt: [0, 20, 40],
    announced: [[3, 2]], remembered: [3, 2, 1] },
  { name: "the same ids again announce nothing",
    stored: { 7: [2, 1] }, account: "7", answers: [all(2, 1), all(2, 1), all(2, 1)], askedAt: [0, 20, 40],
    announced: [], remembered: [2, 1] },
  { name: "ids that left a complete answer are forgotten",
    stored: { 7: [3, 2, 1] }, account: "7", answers: [all(3), all(4, 3)], askedAt: [0, 20],
    announced: [[4]], remembered: [4, 3] },
  { name: "ids missing from a first page that is not the whole list are kept, so they are not announced again",
    stored: { 7: [3, 2, 1] }, account: "7", answers: [firstPageOf(5, 4), all(3, 2, 1)], askedAt: [0, 20],
    announced: [[5, 4]], remembered: [3, 2, 1] },
  { name: "a restart with stored ids announces at once the cases that came while closed",
    stored: { 7: [2, 1] }, account: "7", answers: [all(4, 3, 2, 1)], askedAt: [0],
    announced: [[4, 3]], remembered: [4, 3, 2, 1] },
  { name: "another account's ids are not this account's: its first watch only records",
    stored: { 7: [2, 1] }, account: "9", answers: [all(5, 2, 1)], askedAt: [0],
    announced: [], remembered: [5, 2, 1] },
  { name: "an unreachable service doubles the wait up to five minutes and a success brings back 20 s",
    stored: { 7: [1] }, account: "7",
    answers: ["unreachable", "unreachable", "unreachable", "unreachable", "unreachable", all(2, 1), all(2, 1)],
    askedAt: [0, 40, 120, 280, 580, 880, 900], announced: [[2]], remembered: [2, 1] },
];

describe("the arrivals watch", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it.each(watchCases)("$name", async ({ stored, account, answers, askedAt, announced, remembered }) => {
    for (const [id, ids] of Object.entries(stored))
      localStorage.setItem(`${SEEN_IDS_KEY_PREFIX}${id}`, JSON.stringify(ids));
    const start = Date.now();
    const asked: number[] = [];
    const heard: number[][] = [];
    const pending = [...answers];
    const watch = new ArrivalsWatch({
      fetchAwaiting: () => {
        asked.push((Date.now() - start) / 1000);
        const answer = pending.shift();
        if (answer === undefined) throw new Error("asked once more than the case scripted");
        return answer === "unreachable" ? Promise.reject(new TypeError("Failed to fetch")) : Promise.resolve(answer);
      },
      seen: storedSeenIds(account),
      onArrivals: (ids) => heard.push(ids),
    });

    watch.start();
    await vi.advanceTimersByTimeAsync(0);
    while (pending.length > 0) await vi.advanceTimersToNextTimerAsync();
    watch.stop();

    expect(asked).toEqual(askedAt);
    expect(heard).toEqual(announced);
    expect(JSON.parse(localStorage.getItem(`${SEEN_IDS_KEY_PREFIX}${account}`) ?? "null")).toEqual(remembered);
    for (const [id, ids] of Object.entries(stored)) {
      if (id !== account) expect(JSON.parse(localStorage.getItem(`${SEEN_IDS_KEY_PREFIX}${id}`)!)).toEqual(ids);
    }
    expect(vi.getTimerCount()).toBe(0);
  });
});
