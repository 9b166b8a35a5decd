import { Bell, BellOff } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "../../kit/localization";
import { mergeClasses } from "../../kit/theme/mergeClasses";
import { setMuted, useArrivals } from "./arrivalsStore";
import { allowChime } from "./chime";
import { askForWebNotifications } from "./deskNotification";

/**
 * Mutes the chime and the desktop notification of new cases on this device; the count and the
 * highlight stay. Pressed means muted. Turning alerts back on is the user's own gesture, the one
 * moment a browser lets the page ask to notify and to make sound.
 */
export function ArrivalsBell() {
  const { t } = useTranslation();
  const muted = useArrivals((state) => state.muted);
  const [announced, setAnnounced] = useState<"muted" | "unmuted" | null>(null);

  const toggle = () => {
    const next = !muted;
    setMuted(next);
    setAnnounced(next ? "muted" : "unmuted");
    if (!next) {
      askForWebNotifications();
      allowChime();
    }
  };

  const Icon = muted ? BellOff : Bell;
  return (
    <>
      <button
        type="button"
        aria-pressed={muted}
        onClick={toggle}
        className={mergeClasses(
          "flex h-10 w-full cursor-pointer items-center gap-2 rounded-standard px-3 text-xl whitespace-nowrap transition-colors duration-100 hover:bg-warning-50/20 hover:text-warning-700",
          muted ? "text-warning-700" : "text-neutral-500",
        )}
      >
        <Icon aria-hidden="true" className="size-5 shrink-0" />
        <span className="rtl:ms-2">{t("er.arrivals.bell.label")}</span>
      </button>
      <p role="status" aria-live="polite" className="sr-only">
        {announced && t(`er.arrivals.bell.${announced}`)}
      </p>
    </>
  );
}
