import type { ArrivalsWatch } from "./ArrivalsWatch";
import { forgetArrivals } from "./arrivalsStore";

// Apart from the watch's own work, so the root can stop it without loading the workspace's code.
let running: { account: string; watch: ArrivalsWatch } | undefined;

export function isWatchingFor(account: string): boolean {
  return running?.account === account;
}

export function runWatch(account: string, watch: ArrivalsWatch): void {
  stopWatchingArrivals();
  running = { account, watch };
  watch.start();
}

/** No watch and nothing announced: the signed-in room's arrivals go with its session. */
export function stopWatchingArrivals(): void {
  running?.watch.stop();
  running = undefined;
  forgetArrivals();
}
