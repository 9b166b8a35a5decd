import type { CSSProperties } from "react";
import { Toaster } from "sonner";
import { directionOf, useLanguage } from "../localization";

/**
 * The one notice stack of the interface; place it once at the root. A notice closes itself after
 * `duration` ms (tests that read several notices raised seconds apart keep them with Infinity).
 */
export function NotificationHost({ duration = 4000 }: { duration?: number }) {
  const direction = directionOf(useLanguage());
  return (
    <Toaster
      position="bottom-right"
      offset={32}
      duration={duration}
      visibleToasts={3}
      gap={14}
      theme="light"
      dir={direction}
      // The stack's own sheet names system faces outside any layer; inherit the page's Zain instead.
      style={{ "--width": "356px", fontFamily: "inherit" } as CSSProperties}
    />
  );
}
