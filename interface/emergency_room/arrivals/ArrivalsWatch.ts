import { compareArrivals } from "./compareArrivals";

export const WATCH_PERIOD_MS = 20_000;
export const LONGEST_WAIT_MS = 5 * 60_000;

/** The newest cases awaiting response, and whether they are all of them. */
export interface AwaitingCases {
  ids: number[];
  complete: boolean;
}

/** Where the ids seen for one account are kept between watches and between runs. */
export interface SeenIds {
  read(): number[] | null;
  write(ids: readonly number[]): void;
}

export interface WatchTimers {
  setTimeout(run: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
}

export interface ArrivalsWatchOptions {
  fetchAwaiting: () => Promise<AwaitingCases>;
  seen: SeenIds;
  onArrivals: (newIds: number[]) => void;
  timers?: WatchTimers;
}

const browserTimers: WatchTimers = {
  setTimeout: (run, ms) => globalThis.setTimeout(run, ms),
  clearTimeout: (handle) => globalThis.clearTimeout(handle as ReturnType<typeof setTimeout>),
};

/** The wait before the next watch: the period, doubled after each failure in a row, at most five minutes. */
export function nextWait(failuresInARow: number): number {
  return Math.min(WATCH_PERIOD_MS * 2 ** failuresInARow, LONGEST_WAIT_MS);
}

/**
 * Asks for the cases awaiting response at once and then every 20 s, hidden window or not, and
 * hands on the ids it has not seen before. An unreachable service only stretches the wait.
 */
export class ArrivalsWatch {
  private readonly timers: WatchTimers;
  private timer: unknown;
  private failures = 0;
  private running = false;
  // A call still out from before a stop belongs to an earlier run and must not go on as a second loop.
  private run = 0;

  constructor(private readonly options: ArrivalsWatchOptions) {
    this.timers = options.timers ?? browserTimers;
  }

  start(): void {
    if (this.running) return;
    this.running = true;
    this.run += 1;
    void this.watch(this.run);
  }

  stop(): void {
    this.running = false;
    if (this.timer !== undefined) this.timers.clearTimeout(this.timer);
    this.timer = undefined;
  }

  private async watch(run: number): Promise<void> {
    this.timer = undefined;
    let answer: AwaitingCases;
    try {
      answer = await this.options.fetchAwaiting();
    } catch {
      if (run !== this.run) return;
      this.failures += 1;
      this.schedule();
      return;
    }
    // A session that ended while the call ran leaves nothing to compare for.
    if (run !== this.run || !this.running) return;
    this.failures = 0;
    const { newIds, remembered } = compareArrivals(this.options.seen.read(), answer.ids, answer.complete);
    this.options.seen.write(remembered);
    if (newIds.length > 0) this.options.onArrivals(newIds);
    this.schedule();
  }

  private schedule(): void {
    if (!this.running) return;
    const run = this.run;
    this.timer = this.timers.setTimeout(() => void this.watch(run), nextWait(this.failures));
  }
}
