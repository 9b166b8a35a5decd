export const OPEN_EVENT = "tekrin:open";
export const CASES_PATH = "/er/patients";

interface HostBridge {
  invoke(command: string, args?: unknown): Promise<unknown>;
}

function hostBridge(): HostBridge | undefined {
  const host = (window as { __TEKRIN__?: Partial<HostBridge> }).__TEKRIN__;
  return typeof host?.invoke === "function" ? (host as HostBridge) : undefined;
}

export type NotificationRoute = "host" | "web" | "none";

function webNotificationAllowed(): boolean {
  return typeof Notification !== "undefined" && Notification.permission === "granted";
}

/** Asks once, from the user's own gesture, whether a plain browser may show notifications. */
export function askForWebNotifications(): void {
  if (hostBridge() || typeof Notification === "undefined" || Notification.permission !== "default") return;
  void Notification.requestPermission().catch(() => undefined);
}

/**
 * Shows a notification on the desktop: through the desktop program when the page runs in it, else
 * through the browser when the user allowed it, else not at all (the page's own signs remain).
 * A click on the browser's notification opens the cases screen, as the desktop program's does.
 */
export function notifyDesk(title: string, body: string, language: string): NotificationRoute {
  const host = hostBridge();
  if (host) {
    host.invoke("notify", { title, body }).catch((failure: unknown) => {
      console.warn("The desktop notification was refused:", failure instanceof Error ? failure.message : failure);
    });
    return "host";
  }
  if (!webNotificationAllowed()) return "none";
  try {
    const notification = new Notification(title, {
      body,
      lang: language,
      dir: language === "ar" ? "rtl" : "ltr",
      // A newer alert replaces an older one still on screen instead of piling up.
      tag: "tekrin-arrivals",
    });
    notification.onclick = () => {
      window.focus();
      window.dispatchEvent(new CustomEvent(OPEN_EVENT, { detail: { path: CASES_PATH } }));
      notification.close();
    };
    return "web";
  } catch (failure) {
    console.warn("The notification could not be shown:", failure instanceof Error ? failure.message : failure);
    return "none";
  }
}
