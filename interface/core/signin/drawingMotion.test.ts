// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { LOOPS, easeInOut, poseAt, transformOf, type Loop } from "./drawingMotion";

const loop: Loop = {
  durationMs: 1000,
  poses: [
    { x: 30, y: -20, turn: 45, scale: 1.2 },
    { x: -20, y: 30, turn: -45, scale: 0.8 },
  ],
};

describe("the sign-in drawing's poses", () => {
  it.each([
    ["at rest when it begins", 0, { x: 0, y: 0, turn: 0, scale: 1 }],
    ["at its first placing a third of the way round", 330, { x: 30, y: -20, turn: 45, scale: 1.2 }],
    ["at its second placing two thirds of the way round", 660, { x: -20, y: 30, turn: -45, scale: 0.8 }],
    ["back at rest when the loop ends", 1000, { x: 0, y: 0, turn: 0, scale: 1 }],
    ["where it was one loop earlier", 1330, { x: 30, y: -20, turn: 45, scale: 1.2 }],
    ["half way between its placings, eased evenly", 495, { x: 5, y: 5, turn: 0, scale: 1 }],
  ])("stands %s", (_, elapsed, pose) => {
    const now = poseAt(loop, elapsed);
    for (const key of ["x", "y", "turn", "scale"] as const) expect(now[key]).toBeCloseTo(pose[key], 6);
  });

  it("eases in and out: slow at both ends, fast in the middle, as cubic-bezier(0.42, 0, 0.58, 1)", () => {
    expect(easeInOut(0)).toBeCloseTo(0, 6);
    expect(easeInOut(1)).toBeCloseTo(1, 6);
    expect(easeInOut(0.5)).toBeCloseTo(0.5, 6);
    // A quarter of the way through, about an eighth of the move is made; the end mirrors the start.
    expect(easeInOut(0.25)).toBeCloseTo(0.1291, 3);
    expect(easeInOut(0.75)).toBeCloseTo(0.8709, 3);
  });

  it("writes a pose as a transform, translate then rotate then scale", () => {
    expect(transformOf(poseAt(LOOPS.square, LOOPS.square.durationMs * 0.33))).toBe(
      "translate(50px, -50px) rotate(90deg) scale(1)",
    );
  });
});
