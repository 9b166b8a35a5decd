import { useTranslation } from "../../kit/localization";
import { mergeClasses } from "../../kit/theme";
import type { CaseStatus } from "../api";
import { useMinuteNow } from "./minuteTicker";
import { waitingTime, type WaitLevel } from "./waitingTime";

// Each at least 4.5:1 on a plain row and on a new arrival's tinted one.
const LEVEL_CLASSES: Record<WaitLevel, string> = {
  normal: "text-neutral-600",
  long: "font-semibold text-warning-650",
  veryLong: "font-bold text-error-600",
};

/** Under a waiting case's status: how long it has waited, and in words when that is too long. */
export function WaitingTimeNote({ status, createdAt }: { status: CaseStatus; createdAt?: string | null }) {
  const { t } = useTranslation();
  const now = useMinuteNow();
  const waited = waitingTime(status, createdAt, now, t);
  if (!waited) return null;
  return (
    <span data-wait={waited.level} className={mergeClasses("mt-1 block text-xs", LEVEL_CLASSES[waited.level])}>
      <span className="sr-only">{t("er.patients.waiting.label")} </span>
      <span className="whitespace-nowrap">{waited.text}</span>
      {waited.levelText && <span className="block">{waited.levelText}</span>}
    </span>
  );
}
