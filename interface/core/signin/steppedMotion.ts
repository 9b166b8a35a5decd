// The sign-in drawing's motion, moved in steps instead of every frame.
//
// The desktop window paints without GPU compositing, so every frame of motion is painted by the
// processor: with the shapes moving every frame, the window kept a core busy on the landing screen.
// A slow clock moves one shape at a time to where the time that has passed puts it, so each step
// repaints one small area, and nothing else in the page is asked to run between the steps. A
// hidden page is not stepped; when it is shown again every shape takes up where the time has
// brought it.

/** Milliseconds between two steps; each step moves one shape, the shapes in turn. */
export const STEP_MS = 1000;

/** One full turn of a stroke's gradient there and back, as slow as the shapes' own moves. */
export const TURN_MS = 120_000;

export interface MotionClock {
  now(): number;
  every(ms: number, tick: () => void): () => void;
}

const realClock: MotionClock = {
  now: () => performance.now(),
  every: (ms, tick) => {
    const timer = setInterval(tick, ms);
    return () => clearInterval(timer);
  },
};

/** Puts one shape where it stands this many milliseconds after the motion began. */
export type Mover = (elapsedMs: number) => void;

// Degrees: a steady turn to 360 and back again.
export function turnAt(elapsedMs: number, from: number): number {
  const phase = (elapsedMs % TURN_MS) / TURN_MS;
  return from + 360 * (phase < 0.5 ? 2 * phase : 2 - 2 * phase);
}

/** Starts stepping the shapes; the returned function stops it. */
export function stepMotion(shapes: readonly Mover[], clock: MotionClock = realClock): () => void {
  const start = clock.now();
  let next = 0;

  const visible = () => document.visibilityState !== "hidden";
  const moveAll = () => {
    if (!visible()) return;
    const elapsed = clock.now() - start;
    for (const move of shapes) move(elapsed);
  };
  const step = () => {
    if (!visible() || shapes.length === 0) return;
    shapes[next](clock.now() - start);
    next = (next + 1) % shapes.length;
  };

  moveAll();
  const stop = clock.every(STEP_MS, step);
  document.addEventListener("visibilitychange", moveAll);
  return () => {
    stop();
    document.removeEventListener("visibilitychange", moveAll);
  };
}
