// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import { STEP_MS, TURN_MS, stepMotion, turnAt, type MotionClock } from "./steppedMotion";

// A clock the test moves by hand; its timer fires once per whole interval passed.
function manualClock() {
  let time = 1000;
  let pending: { ms: number; due: number; tick: () => void } | undefined;
  const clock: MotionClock = {
    now: () => time,
    every: (ms, tick) => {
      pending = { ms, due: time + ms, tick };
      return () => (pending = undefined);
    },
  };
  const advance = (ms: number) => {
    const end = time + ms;
    while (pending && pending.due <= end) {
      time = pending.due;
      pending.due += pending.ms;
      pending.tick();
    }
    time = end;
  };
  return { clock, advance, running: () => pending !== undefined };
}

// Three shapes that note each time they were moved to.
function shapes() {
  const moves: number[][] = [[], [], []];
  return { moves, movers: moves.map((list) => (elapsed: number) => list.push(elapsed)) };
}

function setVisibility(state: DocumentVisibilityState) {
  Object.defineProperty(document, "visibilityState", { value: state, configurable: true });
  document.dispatchEvent(new Event("visibilitychange"));
}

afterEach(() => setVisibility("visible"));

describe("the sign-in drawing's stepped motion", () => {
  it("places every shape at the start, then moves one shape a step, in turn, to the time passed", () => {
    const { clock, advance } = manualClock();
    const { moves, movers } = shapes();
    stepMotion(movers, clock);
    expect(moves).toEqual([[0], [0], [0]]);

    advance(STEP_MS - 1);
    expect(moves).toEqual([[0], [0], [0]]);
    advance(1);
    expect(moves).toEqual([[0, STEP_MS], [0], [0]]);
    advance(3 * STEP_MS);
    expect(moves).toEqual([
      [0, STEP_MS, 4 * STEP_MS],
      [0, 2 * STEP_MS],
      [0, 3 * STEP_MS],
    ]);
  });

  it.each([
    [0, 0, 0],
    [TURN_MS / 4, 0, 180],
    [TURN_MS / 2, 0, 360],
    [(3 * TURN_MS) / 4, 34, 214],
    [TURN_MS, 34, 34],
  ])("turns a gradient to 360 degrees and back: at %i ms from %i degrees it stands at %i", (elapsed, from, angle) => {
    expect(turnAt(elapsed, from)).toBeCloseTo(angle, 6);
  });

  it("leaves a hidden page alone and places every shape at once when it is shown again", () => {
    const { clock, advance } = manualClock();
    const { moves, movers } = shapes();
    stepMotion(movers, clock);
    advance(STEP_MS);
    setVisibility("hidden");
    advance(40 * STEP_MS + 30);
    expect(moves).toEqual([[0, STEP_MS], [0], [0]]);

    setVisibility("visible");
    const now = 41 * STEP_MS + 30;
    expect(moves.map((list) => list.at(-1))).toEqual([now, now, now]);
  });

  it("stops its clock and its visibility watch when stopped", () => {
    const { clock, advance, running } = manualClock();
    const { moves, movers } = shapes();
    const stop = stepMotion(movers, clock);
    stop();
    expect(running()).toBe(false);
    advance(5 * STEP_MS);
    setVisibility("visible");
    expect(moves).toEqual([[0], [0], [0]]);
  });
});
