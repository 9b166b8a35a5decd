// Where each moving part of the sign-in drawing stands at a given time: a loop through three poses
// (at rest, then two placings, then back at rest), eased in and out between them the way the
// style sheet's ease-in-out does.

export interface Pose {
  x: number;
  y: number;
  /** Degrees. */
  turn: number;
  scale: number;
}

export interface Loop {
  durationMs: number;
  /** The placings a third and two thirds of the way round. */
  poses: readonly [Pose, Pose];
}

const REST: Pose = { x: 0, y: 0, turn: 0, scale: 1 };
const at = (x: number, y: number, turn: number, scale = 1): Pose => ({ x, y, turn, scale });

// Each shape's own loop at a sixth of the speed the drawing once moved every frame, and the groups'
// sweeps about their far centres at a thirtieth, as they carry the shapes furthest: moved once every
// six seconds, the farthest shape then shifts by about 50 px at most rather than jumping across.
export const LOOPS = {
  "group-1": { durationMs: 1_200_000, poses: [at(50, 30, 180), at(-30, 50, 360)] },
  "group-2": { durationMs: 1_350_000, poses: [at(-40, 20, -180), at(20, -40, 180)] },
  triangle: { durationMs: 150_000, poses: [at(30, -20, 45), at(-20, 30, -45)] },
  circle: { durationMs: 180_000, poses: [at(20, 20, 0, 1.2), at(-20, -20, 0, 0.8)] },
  "half-disc": { durationMs: 210_000, poses: [at(-30, 40, 30), at(40, -30, -30)] },
  rhombus: { durationMs: 168_000, poses: [at(30, -30, 45, 1.2), at(-30, 30, -45, 0.8)] },
  square: { durationMs: 192_000, poses: [at(50, -50, 90), at(-50, 50, -90)] },
  hexagon: { durationMs: 228_000, poses: [at(-40, 40, -60, 1.1), at(40, -40, 60, 0.9)] },
} satisfies Record<string, Loop>;

export type LoopName = keyof typeof LOOPS;

// cubic-bezier(0.42, 0, 0.58, 1): the curve's x is solved for by bisection, then its y is the eased progress.
export function easeInOut(progress: number): number {
  const bezier = (t: number, a: number, b: number) => 3 * a * t * (1 - t) ** 2 + 3 * b * t * t * (1 - t) + t ** 3;
  let low = 0;
  let high = 1;
  for (let i = 0; i < 30; i++) {
    const middle = (low + high) / 2;
    if (bezier(middle, 0.42, 0.58) < progress) low = middle;
    else high = middle;
  }
  return bezier((low + high) / 2, 0, 1);
}

const STOPS = [0, 0.33, 0.66, 1];

/** The pose of a loop after this many milliseconds. */
export function poseAt(loop: Loop, elapsedMs: number): Pose {
  const phase = (((elapsedMs % loop.durationMs) + loop.durationMs) % loop.durationMs) / loop.durationMs;
  const poses = [REST, loop.poses[0], loop.poses[1], REST];
  const segment = phase < STOPS[1] ? 0 : phase < STOPS[2] ? 1 : 2;
  const eased = easeInOut((phase - STOPS[segment]) / (STOPS[segment + 1] - STOPS[segment]));
  const [from, to] = [poses[segment], poses[segment + 1]];
  const mix = (key: keyof Pose) => from[key] + (to[key] - from[key]) * eased;
  return { x: mix("x"), y: mix("y"), turn: mix("turn"), scale: mix("scale") };
}

/** The pose as a style sheet's transform. */
export function transformOf(pose: Pose): string {
  const round = (n: number) => Number(n.toFixed(3));
  return `translate(${round(pose.x)}px, ${round(pose.y)}px) rotate(${round(pose.turn)}deg) scale(${round(pose.scale)})`;
}
