import type { CaseStatus } from "../api";

/** Statuses of a patient who is still waiting on the room: their row says for how long. */
const WAITING_STATUSES: ReadonlySet<CaseStatus> = new Set(["AWAITING_RESPONSE", "WAITING_INSIDE", "WAITING_OUTSIDE"]);

export const LONG_WAIT_MINUTES = 15;
export const VERY_LONG_WAIT_MINUTES = 30;

export type WaitLevel = "normal" | "long" | "veryLong";

export interface WaitingTime {
  text: string;
  level: WaitLevel;
  /** The level in words, for those who do not tell the colours apart; none while the wait is short. */
  levelText?: string;
}

type Translate = (key: string, values?: Record<string, unknown>) => string;

const twoDigits = (value: number) => String(value).padStart(2, "0");

function durationText(minutes: number, t: Translate): string {
  const hours = Math.floor(minutes / 60);
  if (hours === 0) return t("er.patients.waiting.minutes", { minutes });
  if (hours < 24) return t("er.patients.waiting.hours", { hours, minutes: twoDigits(minutes % 60) });
  return t("er.patients.waiting.days", { days: Math.floor(hours / 24), hours: twoDigits(hours % 24) });
}

function levelOf(minutes: number): WaitLevel {
  if (minutes >= VERY_LONG_WAIT_MINUTES) return "veryLong";
  return minutes >= LONG_WAIT_MINUTES ? "long" : "normal";
}

/**
 * How long a waiting case has waited since it arrived, in whole minutes, or nothing for a case that
 * is not waiting or has no readable arrival time. An arrival stamped ahead of this machine's clock
 * counts as just arrived.
 */
export function waitingTime(
  status: CaseStatus,
  createdAt: string | null | undefined,
  now: number,
  t: Translate,
): WaitingTime | undefined {
  if (!WAITING_STATUSES.has(status) || !createdAt) return undefined;
  const arrived = new Date(createdAt).getTime();
  if (Number.isNaN(arrived)) return undefined;
  const minutes = Math.max(0, Math.floor((now - arrived) / 60_000));
  const level = levelOf(minutes);
  return {
    text: durationText(minutes, t),
    level,
    levelText: level === "normal" ? undefined : t(`er.patients.waiting.${level}`),
  };
}
