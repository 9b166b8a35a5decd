import { useEffect, useLayoutEffect, useRef, useSyncExternalStore, type ReactNode } from "react";
import { LOOPS, poseAt, transformOf, type LoopName } from "./drawingMotion";
import { stepMotion, turnAt, type Mover } from "./steppedMotion";

// The drifting outlined shapes behind the landing and sign-in screens, on a 1600 × 900 drawing.
// Each shape is its own small picture, and its group's sweep about a common centre is given to
// each shape's own frame, so moving one shape repaints only that shape's small area; one shared
// SVG drawing cost the desktop window tens of megabytes of painting memory. stepMotion moves the
// shapes one at a time, one step a second; where each stands comes from drawingMotion.
const STAGE = `
.sib-stage { position: absolute; left: 50%; top: 50%; width: 1600px; height: 900px; margin: -450px 0 0 -800px; }
.sib-layer { position: absolute; overflow: visible; }
.sib-shape { inset: 0; width: 100%; height: 100%; }
`;

const DRAWING = { width: 1600, height: 900 };

// The drawing's scale when it fits the window whole, proportions kept.
function fitScale(width: number, height: number): number {
  return Math.min(width / DRAWING.width, height / DRAWING.height);
}

// The two gradients the strokes are drawn with, and the angle each starts its turn from.
const GRADIENTS = {
  a: { from: 0, x1: 0, y1: 1, x2: 0, y2: 0, stops: ["#E0FAFF", "#5AD8F2"] },
  b: { from: 34, x1: 0, y1: 0, x2: 0, y2: 1, stops: ["#44D1EE", "#1CB1CE"] },
} as const;

// The centres the two groups of shapes sweep about, in the drawing's coordinates.
const GROUP_CENTRES = { 1: [903.57, 397.75], 2: [772.6, 452.5] } as const;

interface ShapeProps {
  name: LoopName;
  group: 1 | 2;
  gradient: keyof typeof GRADIENTS;
  box: [number, number, number, number];
  children: (stroke: string) => ReactNode;
}

// One shape in its own picture, in a frame that carries its group's sweep. The box is centred on
// the shape's outline with room for its stroke, so the shape turns and grows about its own centre.
// The gradient is the shape's own, so turning it repaints this shape alone.
function Shape({ name, group, gradient, box, children }: ShapeProps) {
  const [x, y, width, height] = box;
  const [cx, cy] = GROUP_CENTRES[group];
  const { from, stops, ...line } = GRADIENTS[gradient];
  const id = `sib-gradient-${name}`;
  return (
    <div
      className={`sib-layer sib-group-${group}`}
      data-group={`group-${group}`}
      data-shape={name}
      data-turn-from={from}
      style={{ left: x, top: y, width, height, transformOrigin: `${cx - x}px ${cy - y}px` }}
    >
      <svg className={`sib-layer sib-shape sib-${name}`} viewBox={`${x} ${y} ${width} ${height}`} fill="none">
        <defs>
          <linearGradient id={id} {...line}>
            <stop offset="0" stopColor={stops[0]} />
            <stop offset="1" stopColor={stops[1]} />
          </linearGradient>
        </defs>
        {children(`url(#${id})`)}
      </svg>
    </div>
  );
}

const reducedMotion = "(prefers-reduced-motion: reduce)";

// Followed live: the system setting can change while the screen is open.
// A page without media queries (the unit tests' document) counts as asking for nothing.
function subscribeToReducedMotion(changed: () => void) {
  const query = window.matchMedia?.(reducedMotion);
  query?.addEventListener("change", changed);
  return () => query?.removeEventListener("change", changed);
}

function prefersReducedMotion() {
  return window.matchMedia?.(reducedMotion).matches ?? false;
}

// Each shape in its turn: its frame takes its group's sweep, the picture its own move, and its
// stroke's gradient its turn.
function movers(stage: HTMLElement): Mover[] {
  return [...stage.querySelectorAll<HTMLElement>("[data-turn-from]")].map((frame) => {
    const shape = frame.firstElementChild as SVGSVGElement;
    const gradient = frame.querySelector("linearGradient")!;
    const group = LOOPS[frame.dataset.group as LoopName];
    const own = LOOPS[frame.dataset.shape as LoopName];
    const from = Number(frame.dataset.turnFrom);
    return (elapsed) => {
      frame.style.transform = transformOf(poseAt(group, elapsed));
      shape.style.transform = transformOf(poseAt(own, elapsed));
      gradient.setAttribute("gradientTransform", `rotate(${turnAt(elapsed, from).toFixed(2)} 0.5 0.5)`);
    };
  });
}

// Standing still: every part as drawn.
function stand(stage: HTMLElement) {
  for (const part of stage.querySelectorAll<HTMLElement | SVGElement>(".sib-layer")) part.style.transform = "";
  for (const gradient of stage.querySelectorAll("linearGradient")) gradient.removeAttribute("gradientTransform");
}

export function SignInBackground() {
  const stage = useRef<HTMLDivElement>(null);
  const still = useSyncExternalStore(subscribeToReducedMotion, prefersReducedMotion);
  useEffect(() => {
    const shapes = stage.current;
    if (!shapes) return;
    if (still) {
      stand(shapes);
      return;
    }
    return stepMotion(movers(shapes));
  }, [still]);
  useLayoutEffect(() => {
    // Zoom rather than a scale transform: under a scaled parent every moving layer was composited
    // again in full each frame, which kept a whole core busy while the screen sat idle.
    const fit = () => {
      if (stage.current) stage.current.style.zoom = String(fitScale(window.innerWidth, window.innerHeight));
    };
    fit();
    window.addEventListener("resize", fit);
    return () => window.removeEventListener("resize", fit);
  }, []);

  return (
    <div aria-hidden="true" className="pointer-events-none fixed inset-0 -z-10 overflow-hidden">
      <style>{STAGE}</style>
      {/* The still part of the drawing: its fill. */}
      <svg
        data-testid="sign-in-background"
        className="absolute size-full"
        viewBox="0 0 1600 900"
        preserveAspectRatio="xMidYMid meet"
      >
        <rect width="1600" height="900" fill="#F5F5F5" />
      </svg>
      <div ref={stage} className="sib-stage" data-testid="sign-in-drawing">
        <Shape name="triangle" group={1} gradient="a" box={[1400, 502, 99, 88]}>
          {(stroke) => <polygon points="1409,581 1450.35,511 1490,581" stroke={stroke} strokeWidth="6.93" />}
        </Shape>
        <Shape name="circle" group={1} gradient="a" box={[458, 58, 84, 84]}>
          {(stroke) => <circle cx="500" cy="100" r="40" stroke={stroke} strokeWidth="2.31" />}
        </Shape>
        <Shape name="half-disc" group={1} gradient="a" box={[310, 686, 98, 57]}>
          {(stroke) => <path d="M317.13 735.5 A41.87 41.87 0 0 1 400.86 735.5 Z" stroke={stroke} strokeWidth="6.93" />}
        </Shape>
        <Shape name="rhombus" group={2} gradient="b" box={[116.3, 343.3, 67, 93]}>
          {(stroke) => (
            <polygon points="149.8,345.2 118.4,389.8 149.8,434.4 181.2,389.8" stroke={stroke} strokeWidth="2.1" />
          )}
        </Shape>
        <Shape name="square" group={2} gradient="b" box={[1036, 706, 106, 106]}>
          {(stroke) => <rect x="1039" y="709" width="100" height="100" stroke={stroke} strokeWidth="4.62" />}
        </Shape>
        <Shape name="hexagon" group={2} gradient="b" box={[1340.25, 93.9, 89, 77]}>
          {(stroke) => (
            <polygon
              points="1426.8,132.4 1405.7,168.8 1363.7,168.8 1342.7,132.4 1363.7,96 1405.7,96"
              stroke={stroke}
              strokeWidth="2.1"
            />
          )}
        </Shape>
      </div>
    </div>
  );
}
