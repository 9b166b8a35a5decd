// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { localization } from "../../kit/localization";
import { waitingTime } from "./waitingTime";

const NOW = new Date(2026, 2, 4, 14, 0, 30).getTime();
const minutesAgo = (minutes: number) => new Date(NOW - minutes * 60_000).toISOString();
const inLanguage = (language: string) => localization().i18n.getFixedT(language);

describe("a waiting case's time", () => {
  // Each row: status, arrival, language, then the text, the level and its words (undefined: nothing shown).
  // prettier-ignore
  it.each<[string, string | null | undefined, string, string | undefined, string | undefined, string | undefined]>([
    ["AWAITING_RESPONSE", minutesAgo(0), "en", "0 min", "normal", undefined],
    ["AWAITING_RESPONSE", minutesAgo(12.9), "en", "12 min", "normal", undefined],
    ["WAITING_INSIDE", minutesAgo(14.99), "en", "14 min", "normal", undefined],
    ["WAITING_OUTSIDE", minutesAgo(15), "en", "15 min", "long", "Long wait"],
    ["AWAITING_RESPONSE", minutesAgo(29.9), "en", "29 min", "long", "Long wait"],
    ["AWAITING_RESPONSE", minutesAgo(30), "en", "30 min", "veryLong", "Very long wait"],
    ["WAITING_INSIDE", minutesAgo(65), "en", "1 h 05 min", "veryLong", "Very long wait"],
    ["WAITING_INSIDE", minutesAgo(24 * 60 - 1), "en", "23 h 59 min", "veryLong", "Very long wait"],
    ["WAITING_OUTSIDE", minutesAgo(3 * 24 * 60 + 4 * 60 + 59), "en", "3 d 04 h", "veryLong", "Very long wait"],
    ["AWAITING_RESPONSE", minutesAgo(12), "ar", "12 د", "normal", undefined],
    ["WAITING_INSIDE", minutesAgo(15), "ar", "15 د", "long", "انتظار طويل"],
    ["WAITING_OUTSIDE", minutesAgo(30), "ar", "30 د", "veryLong", "انتظار طويل جدًا"],
    ["AWAITING_RESPONSE", minutesAgo(65), "ar", "1 س 05 د", "veryLong", "انتظار طويل جدًا"],
    ["AWAITING_RESPONSE", minutesAgo(2 * 24 * 60), "ar", "2 يوم 00 س", "veryLong", "انتظار طويل جدًا"],
    // An arrival stamped ahead of this machine's clock has just arrived.
    ["AWAITING_RESPONSE", minutesAgo(-3), "en", "0 min", "normal", undefined],
    // The service's own form, local time without an offset.
    ["AWAITING_RESPONSE", "2026-03-04T13:20:00", "en", "40 min", "veryLong", "Very long wait"],
    ["ADMITTED", minutesAgo(40), "en", undefined, undefined, undefined],
    ["REJECTED", minutesAgo(40), "ar", undefined, undefined, undefined],
    ["ON_HOLD", minutesAgo(40), "en", undefined, undefined, undefined],
    ["AWAITING_RESPONSE", null, "en", undefined, undefined, undefined],
    ["AWAITING_RESPONSE", "", "en", undefined, undefined, undefined],
    ["AWAITING_RESPONSE", "someday", "en", undefined, undefined, undefined],
  ])("%s since %s in %s: %s", (status, createdAt, language, text, level, levelText) => {
    const waited = waitingTime(status, createdAt, NOW, inLanguage(language));
    expect(waited).toStrictEqual(text === undefined ? undefined : { text, level, levelText });
  });
});
