// The drifting outlined shapes behind the landing and sign-in screens, on a 1600 × 900 drawing.
const MOTIONS = `
.sib-shape { transform-box: fill-box; transform-origin: center; animation-timing-function: ease-in-out; animation-iteration-count: infinite; }
.sib-group-1 { animation: sib-group-1 40s infinite ease-in-out; }
.sib-triangle { animation-name: sib-triangle; animation-duration: 25s; }
.sib-circle { animation-name: sib-circle; animation-duration: 30s; }
.sib-half-disc { animation-name: sib-half-disc; animation-duration: 35s; }
.sib-group-2 { animation: sib-group-2 45s infinite ease-in-out; }
.sib-rhombus { animation-name: sib-rhombus; animation-duration: 28s; }
.sib-square { animation-name: sib-square; animation-duration: 32s; }
.sib-hexagon { animation-name: sib-hexagon; animation-duration: 38s; }
@keyframes sib-group-1 { 0%, 100% { transform: none; } 33% { transform: translate(50px, 30px) rotate(180deg); } 66% { transform: translate(-30px, 50px) rotate(360deg); } }
@keyframes sib-triangle { 0%, 100% { transform: none; } 33% { transform: translate(30px, -20px) rotate(45deg); } 66% { transform: translate(-20px, 30px) rotate(-45deg); } }
@keyframes sib-circle { 0%, 100% { transform: none; } 33% { transform: translate(20px, 20px) scale(1.2); } 66% { transform: translate(-20px, -20px) scale(0.8); } }
@keyframes sib-half-disc { 0%, 100% { transform: none; } 33% { transform: translate(-30px, 40px) rotate(30deg); } 66% { transform: translate(40px, -30px) rotate(-30deg); } }
@keyframes sib-group-2 { 0%, 100% { transform: none; } 33% { transform: translate(-40px, 20px) rotate(-180deg); } 66% { transform: translate(20px, -40px) rotate(180deg); } }
@keyframes sib-rhombus { 0%, 100% { transform: none; } 33% { transform: translate(30px, -30px) rotate(45deg) scale(1.2); } 66% { transform: translate(-30px, 30px) rotate(-45deg) scale(0.8); } }
@keyframes sib-square { 0%, 100% { transform: none; } 33% { transform: translate(50px, -50px) rotate(90deg); } 66% { transform: translate(-50px, 50px) rotate(-90deg); } }
@keyframes sib-hexagon { 0%, 100% { transform: none; } 33% { transform: translate(-40px, 40px) rotate(-60deg) scale(1.1); } 66% { transform: translate(40px, -40px) rotate(60deg) scale(0.9); } }
`;

export function SignInBackground() {
  return (
    <div aria-hidden="true" className="pointer-events-none fixed inset-0 -z-10 overflow-hidden">
      <svg
        data-testid="sign-in-background"
        className="size-full"
        viewBox="0 0 1600 900"
        preserveAspectRatio="xMidYMid meet"
        fill="none"
      >
        <style>{MOTIONS}</style>
        <defs>
          <linearGradient id="sib-gradient-a" x1="0" y1="1" x2="0" y2="0">
            <stop offset="0" stopColor="#E0FAFF" />
            <stop offset="1" stopColor="#5AD8F2" />
            <animateTransform
              attributeName="gradientTransform"
              type="rotate"
              values="0 0.5 0.5;360 0.5 0.5;0 0.5 0.5"
              dur="20s"
              calcMode="linear"
              repeatCount="indefinite"
            />
          </linearGradient>
          <linearGradient id="sib-gradient-b" x1="0" y1="0" x2="0" y2="1">
            <stop offset="0" stopColor="#44D1EE" />
            <stop offset="1" stopColor="#1CB1CE" />
            <animateTransform
              attributeName="gradientTransform"
              type="rotate"
              values="34 0.5 0.5;394 0.5 0.5;34 0.5 0.5"
              dur="20s"
              calcMode="linear"
              repeatCount="indefinite"
            />
          </linearGradient>
        </defs>
        <rect width="1600" height="900" fill="#F5F5F5" />
        <g className="sib-shape sib-group-1" stroke="url(#sib-gradient-a)" strokeWidth="6.93">
          <polygon className="sib-shape sib-triangle" points="1409,581 1450.35,511 1490,581" />
          <circle className="sib-shape sib-circle" cx="500" cy="100" r="40" strokeWidth="2.31" />
          <path className="sib-shape sib-half-disc" d="M317.13 735.5 A41.87 41.87 0 0 1 400.86 735.5 Z" />
        </g>
        <g className="sib-shape sib-group-2" stroke="url(#sib-gradient-b)" strokeWidth="2.1">
          <polygon className="sib-shape sib-rhombus" points="149.8,345.2 118.4,389.8 149.8,434.4 181.2,389.8" />
          <rect className="sib-shape sib-square" x="1039" y="709" width="100" height="100" strokeWidth="4.62" />
          <polygon
            className="sib-shape sib-hexagon"
            points="1426.8,132.4 1405.7,168.8 1363.7,168.8 1342.7,132.4 1363.7,96 1405.7,96"
          />
        </g>
      </svg>
    </div>
  );
}
