import { spawn, spawnSync, type ChildProcess } from "node:child_process";
import { existsSync } from "node:fs";

let xvfb: ChildProcess | undefined;

function displayAnswers(): boolean {
  return spawnSync("xdpyinfo", { env: process.env, stdio: "ignore" }).status === 0;
}

/**
 * A display for the desktop window: scripts/test provides one; a lone run of a
 * suite starts its own virtual display (on numbers the scripts do not use).
 */
export async function ensureDisplay(): Promise<void> {
  if (process.env.DISPLAY && displayAnswers()) return;
  for (let n = 150; n < 200; n++) {
    if (existsSync(`/tmp/.X11-unix/X${n}`) || existsSync(`/tmp/.X${n}-lock`)) continue;
    const server = spawn("Xvfb", [`:${n}`, "-screen", "0", "1600x1000x24", "-nolisten", "tcp"], { stdio: "ignore" });
    process.env.DISPLAY = `:${n}`;
    for (let i = 0; i < 100 && server.exitCode === null; i++) {
      if (displayAnswers()) {
        xvfb = server;
        return;
      }
      await new Promise((r) => setTimeout(r, 50));
    }
    server.kill();
  }
  throw new Error("no display, and Xvfb could not be started");
}

/** Stops the virtual display this process started, if any. */
export function stopDisplay(): void {
  xvfb?.kill();
  xvfb = undefined;
}
