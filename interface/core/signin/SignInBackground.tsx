import { useLayoutEffect, useRef, useSyncExternalStore, type ReactNode } from "react";

// The drifting outlined shapes behind the landing and sign-in screens, on a 1600 × 900 drawing.
// Each shape is its own small picture moved by a CSS transform, so the web view moves ready-drawn
// layers instead of repainting the whole drawing every frame; one shared SVG drawing cost the
// desktop window tens of megabytes of painting memory.
const MOTIONS = `
.sib-stage { position: absolute; left: 50%; top: 50%; width: 1600px; height: 900px; margin: -450px 0 0 -800px; }
.sib-layer { position: absolute; overflow: visible; will-change: transform; animation-timing-function: ease-in-out; animation-iteration-count: infinite; }
.sib-group { inset: 0; }
.sib-group-1 { transform-origin: 903.57px 397.75px; animation-name: sib-group-1; animation-duration: 40s; }
.sib-triangle { animation-name: sib-triangle; animation-duration: 25s; }
.sib-circle { animation-name: sib-circle; animation-duration: 30s; }
.sib-half-disc { animation-name: sib-half-disc; animation-duration: 35s; }
.sib-group-2 { transform-origin: 772.6px 452.5px; animation-name: sib-group-2; animation-duration: 45s; }
.sib-rhombus { animation-name: sib-rhombus; animation-duration: 28s; }
.sib-square { animation-name: sib-square; animation-duration: 32s; }
.sib-hexagon { animation-name: sib-hexagon; animation-duration: 38s; }
@media (prefers-reduced-motion: reduce) { .sib-layer { animation: none; will-change: auto; } }
@keyframes sib-group-1 { 0%, 100% { transform: none; } 33% { transform: translate(50px, 30px) rotate(180deg); } 66% { transform: translate(-30px, 50px) rotate(360deg); } }
@keyframes sib-triangle { 0%, 100% { transform: none; } 33% { transform: translate(30px, -20px) rotate(45deg); } 66% { transform: translate(-20px, 30px) rotate(-45deg); } }
@keyframes sib-circle { 0%, 100% { transform: none; } 33% { transform: translate(20px, 20px) scale(1.2); } 66% { transform: translate(-20px, -20px) scale(0.8); } }
@keyframes sib-half-disc { 0%, 100% { transform: none; } 33% { transform: translate(-30px, 40px) rotate(30deg); } 66% { transform: translate(40px, -30px) rotate(-30deg); } }
@keyframes sib-group-2 { 0%, 100% { transform: none; } 33% { transform: translate(-40px, 20px) rotate(-180deg); } 66% { transform: translate(20px, -40px) rotate(180deg); } }
@keyframes sib-rhombus { 0%, 100% { transform: none; } 33% { transform: translate(30px, -30px) rotate(45deg) scale(1.2); } 66% { transform: translate(-30px, 30px) rotate(-45deg) scale(0.8); } }
@keyframes sib-square { 0%, 100% { transform: none; } 33% { transform: translate(50px, -50px) rotate(90deg); } 66% { transform: translate(-50px, 50px) rotate(-90deg); } }
@keyframes sib-hexagon { 0%, 100% { transform: none; } 33% { transform: translate(-40px, 40px) rotate(-60deg) scale(1.1); } 66% { transform: translate(40px, -40px) rotate(60deg) scale(0.9); } }
`;

const DRAWING = { width: 1600, height: 900 };

// The drawing's scale when it fits the window whole, proportions kept.
function fitScale(width: number, height: number): number {
  return Math.min(width / DRAWING.width, height / DRAWING.height);
}

// One shape in its own picture; the box is centred on the shape's outline with room for its
// stroke, so the shape turns and grows about its own centre.
function Shape({ name, box, children }: { name: string; box: [number, number, number, number]; children: ReactNode }) {
  const [x, y, width, height] = box;
  return (
    <svg
      className={`sib-layer sib-${name}`}
      style={{ left: x, top: y, width, height }}
      viewBox={`${x} ${y} ${width} ${height}`}
      fill="none"
    >
      {children}
    </svg>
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

// The gradients turn by the drawing's own timeline, which style sheets cannot stop.
function Turning(props: { values: string }) {
  const still = useSyncExternalStore(subscribeToReducedMotion, prefersReducedMotion);
  if (still) return null;
  return (
    <animateTransform
      attributeName="gradientTransform"
      type="rotate"
      values={props.values}
      dur="20s"
      calcMode="linear"
      repeatCount="indefinite"
    />
  );
}

export function SignInBackground() {
  const stage = useRef<HTMLDivElement>(null);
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
      <style>{MOTIONS}</style>
      {/* The still part of the drawing: its fill, and the gradients every shape's stroke names. */}
      <svg
        data-testid="sign-in-background"
        className="absolute size-full"
        viewBox="0 0 1600 900"
        preserveAspectRatio="xMidYMid meet"
      >
        <defs>
          <linearGradient id="sib-gradient-a" x1="0" y1="1" x2="0" y2="0">
            <stop offset="0" stopColor="#E0FAFF" />
            <stop offset="1" stopColor="#5AD8F2" />
            <Turning values="0 0.5 0.5;360 0.5 0.5;0 0.5 0.5" />
          </linearGradient>
          <linearGradient id="sib-gradient-b" x1="0" y1="0" x2="0" y2="1">
            <stop offset="0" stopColor="#44D1EE" />
            <stop offset="1" stopColor="#1CB1CE" />
            <Turning values="34 0.5 0.5;394 0.5 0.5;34 0.5 0.5" />
          </linearGradient>
        </defs>
        <rect width="1600" height="900" fill="#F5F5F5" />
      </svg>
      <div ref={stage} className="sib-stage" data-testid="sign-in-drawing">
        <div className="sib-layer sib-group sib-group-1">
          <Shape name="triangle" box={[1400, 502, 99, 88]}>
            <polygon points="1409,581 1450.35,511 1490,581" stroke="url(#sib-gradient-a)" strokeWidth="6.93" />
          </Shape>
          <Shape name="circle" box={[458, 58, 84, 84]}>
            <circle cx="500" cy="100" r="40" stroke="url(#sib-gradient-a)" strokeWidth="2.31" />
          </Shape>
          <Shape name="half-disc" box={[310, 686, 98, 57]}>
            <path
              d="M317.13 735.5 A41.87 41.87 0 0 1 400.86 735.5 Z"
              stroke="url(#sib-gradient-a)"
              strokeWidth="6.93"
            />
          </Shape>
        </div>
        <div className="sib-layer sib-group sib-group-2">
          <Shape name="rhombus" box={[116.3, 343.3, 67, 93]}>
            <polygon
              points="149.8,345.2 118.4,389.8 149.8,434.4 181.2,389.8"
              stroke="url(#sib-gradient-b)"
              strokeWidth="2.1"
            />
          </Shape>
          <Shape name="square" box={[1036, 706, 106, 106]}>
            <rect x="1039" y="709" width="100" height="100" stroke="url(#sib-gradient-b)" strokeWidth="4.62" />
          </Shape>
          <Shape name="hexagon" box={[1340.25, 93.9, 89, 77]}>
            <polygon
              points="1426.8,132.4 1405.7,168.8 1363.7,168.8 1342.7,132.4 1363.7,96 1405.7,96"
              stroke="url(#sib-gradient-b)"
              strokeWidth="2.1"
            />
          </Shape>
        </div>
      </div>
    </div>
  );
}
