import type { CSSProperties } from "react";
import { Toaster } from "sonner";
import { directionOf, useLanguage } from "../localization";

/** The one notice stack of the interface; place it once at the root. */
export function NotificationHost() {
  const direction = directionOf(useLanguage());
  return (
    <Toaster
      position="bottom-right"
      offset={32}
      duration={4000}
      visibleToasts={3}
      gap={14}
      theme="light"
      dir={direction}
      style={{ "--width": "356px" } as CSSProperties}
    />
  );
}
