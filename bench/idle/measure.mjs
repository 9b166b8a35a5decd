// Processor time of the desktop window left alone on each screen, beside a bare web view holding
// an empty page (at its defaults and painting the way the window does). Seconds of processor time
// per second on the clock, summed over the window's processes (the host and the web, network and
// other processes under it), over IDLE_SECONDS (30) with motion on. Prints figures; judges none.
import { cpus, loadavg } from "node:os";
import { delay, drawn, openBare, openWindow, role, startService, tree } from "../window/desktop.mjs";

const seconds = Number(process.env.IDLE_SECONDS ?? 30);
const ticksPerSecond = 100;
const appOrigin = "tekrin://app";

// Processor ticks of the tree since it started, by role.
function ticks(rootPid) {
  const byRole = { host: 0, web: 0, network: 0, other: 0 };
  for (const { pid, comm, ticks: used } of tree(rootPid)) byRole[role(rootPid, pid, comm)] += used;
  return byRole;
}

// The share of one core the tree used over the next `seconds`.
async function idle(rootPid) {
  const before = ticks(rootPid);
  const started = performance.now();
  await delay(seconds * 1000);
  const after = ticks(rootPid);
  const wall = (performance.now() - started) / 1000;
  const share = {};
  for (const key of Object.keys(before)) share[key] = (after[key] - before[key]) / ticksPerSecond / wall;
  share.total = share.host + share.web + share.network + share.other;
  return share;
}

const percent = (share) => `${(share * 100).toFixed(2)} %`.padStart(8);

function print(label, share, floor) {
  const ratio = floor === undefined ? "" : `  ${(share.total / Math.max(floor, 1e-6)).toFixed(1)} x the bare view`;
  console.log(
    `  ${label.padEnd(40)} ${percent(share.total)}  (host ${percent(share.host)}, web ${percent(share.web)},` +
      ` network ${percent(share.network)}, other ${percent(share.other)})${ratio}`,
  );
}

async function signIn(session, path, userName) {
  await session.navigate(`${appOrigin}${path}`);
  await session.waitFor(drawn("input[name=userName]"), `the sign-in form at ${path}`);
  await session.type("input[name=userName]", userName);
  await session.type("input[name=password]", `${userName}-password`);
  await session.click("form button[type=submit]");
}

// Each screen opened the way a user reaches it, then left alone: the settle time lets its first
// drawing, fonts and service calls end, which are not idle time.
const settleMs = 3000;
const screens = [
  { label: "landing screen", path: "/", ready: 'a[href="/login"]' },
  { label: "organization sign-in", path: "/login", ready: "input[name=userName]" },
  { label: "emergency-room sign-in", path: "/er/login", ready: "input[name=userName]" },
  {
    label: "organization dashboard (/home)",
    signIn: ["/login", "demo-org"],
    path: "/home",
    ready: "[data-slot=stat-card]",
  },
  { label: "emergency-room accounts list", path: "/er-rooms", ready: "[data-slot=table] tbody tr" },
  {
    label: "emergency-room reports (/er/reports)",
    signIn: ["/er/login", "er-central"],
    path: "/er/reports",
    ready: "[data-slot=stat-card]",
  },
  { label: "physicians list", path: "/er/physicians", ready: "[data-slot=table] tbody tr" },
  { label: "case list (polled every 20 s)", path: "/er/patients", ready: "[data-slot=table] tbody tr" },
];

const service = await startService();
const results = [];
let bare;
let bareSoftware;
try {
  // The floors first, then the window's screens; each alone on the machine's share for this program.
  {
    const view = await openBare();
    await delay(settleMs);
    bare = await idle(view.pid);
    await view.close();
  }
  {
    const view = await openBare("--no-gpu-compositing");
    await delay(settleMs);
    bareSoftware = await idle(view.pid);
    await view.close();
  }
  const window = await openWindow();
  try {
    for (const screen of screens) {
      if (screen.signIn) {
        await window.session.execute("localStorage.removeItem('auth-storage'); return true");
        await signIn(window.session, ...screen.signIn);
        await window.session.waitFor(`return location.pathname === ${JSON.stringify(screen.path)}`, screen.label);
      } else {
        await window.session.navigate(`${appOrigin}${screen.path}`);
      }
      await window.session.waitFor(drawn(screen.ready), screen.label, 60_000);
      await delay(settleMs);
      results.push([screen.label, await idle(window.pid)]);
    }
  } finally {
    await window.close();
  }
} finally {
  await service.stop();
}

const load = loadavg()
  .map((n) => n.toFixed(2))
  .join(", ");
console.log(
  `processor use left alone, share of one core over ${seconds} s (motion on; ${cpus().length} cores, load average ${load}):`,
);
print("bare web view, empty page", bare);
print("bare, no GPU compositing", bareSoftware);
for (const [label, share] of results) print(label, share, bareSoftware.total);
