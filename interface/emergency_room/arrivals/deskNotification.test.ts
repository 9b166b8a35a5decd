// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { askForWebNotifications, notifyDesk, OPEN_EVENT } from "./deskNotification";
import { arrivalsText } from "./watchArrivals";

type Permission = "granted" | "denied" | "default";

/** The browser's Notification, recording what was shown and asked. */
function browserNotifications(permission: Permission) {
  const shown: {
    title: string;
    options: NotificationOptions;
    instance: { onclick: (() => void) | null; close: () => void };
  }[] = [];
  const requestPermission = vi.fn(() => Promise.resolve(permission));
  class FakeNotification {
    static permission = permission;
    static requestPermission = requestPermission;
    onclick: (() => void) | null = null;
    close = vi.fn();
    constructor(title: string, options: NotificationOptions) {
      shown.push({ title, options, instance: this });
    }
  }
  vi.stubGlobal("Notification", FakeNotification);
  return { shown, requestPermission };
}

function desktopHost(invoke: (command: string, args: unknown) => Promise<unknown>) {
  const host = { invoke: vi.fn(invoke) };
  Object.defineProperty(window, "__TEKRIN__", { value: host, configurable: true });
  return host;
}

afterEach(() => {
  delete (window as { __TEKRIN__?: unknown }).__TEKRIN__;
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe("a desktop notification of new cases", () => {
  it("goes through the desktop program when the page runs in it, and not through the browser as well", async () => {
    const browser = browserNotifications("granted");
    const host = desktopHost(() => Promise.resolve(null));
    expect(notifyDesk("New case awaiting response", "Open the patient cases to respond", "en")).toBe("host");
    expect(host.invoke.mock.calls).toEqual([
      ["notify", { title: "New case awaiting response", body: "Open the patient cases to respond" }],
    ]);
    expect(browser.shown).toEqual([]);
    askForWebNotifications();
    expect(browser.requestPermission).not.toHaveBeenCalled();
  });

  it("is only a warning when the desktop program refuses it", async () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => undefined);
    desktopHost(() => Promise.reject(new Error("invalid args `title` for command `notify`: too long")));
    expect(notifyDesk("t", "b", "en")).toBe("host");
    await vi.waitFor(() => expect(warn).toHaveBeenCalledWith(expect.any(String), expect.stringContaining("`notify`")));
  });

  it("uses the browser's notification when allowed, in the interface language, and its click opens the cases screen", () => {
    const browser = browserNotifications("granted");
    const opened: unknown[] = [];
    const listen = (event: Event) => opened.push((event as CustomEvent).detail);
    window.addEventListener(OPEN_EVENT, listen);
    try {
      expect(notifyDesk("حالتان جديدتان بانتظار الرد", "افتح حالات المرضى للرد عليها", "ar")).toBe("web");
      expect(browser.shown).toHaveLength(1);
      expect(browser.shown[0].title).toBe("حالتان جديدتان بانتظار الرد");
      expect(browser.shown[0].options).toMatchObject({ body: "افتح حالات المرضى للرد عليها", lang: "ar", dir: "rtl" });
      browser.shown[0].instance.onclick?.();
      expect(opened).toEqual([{ path: "/er/patients" }]);
      expect(browser.shown[0].instance.close).toHaveBeenCalled();
    } finally {
      window.removeEventListener(OPEN_EVENT, listen);
    }
  });

  it.each(["default", "denied"] as const)("shows nothing when the browser's permission is %s", (permission) => {
    const browser = browserNotifications(permission);
    expect(notifyDesk("t", "b", "en")).toBe("none");
    expect(browser.shown).toEqual([]);
  });

  it("shows nothing in a browser without notifications", () => {
    vi.stubGlobal("Notification", undefined);
    expect(notifyDesk("t", "b", "en")).toBe("none");
  });

  it.each([
    ["default", 1],
    ["denied", 0],
    ["granted", 0],
  ] as const)("asks for the browser's permission only while it is undecided (%s)", (permission, asked) => {
    const browser = browserNotifications(permission);
    askForWebNotifications();
    expect(browser.requestPermission).toHaveBeenCalledTimes(asked);
  });
});

describe("the words of the alert", () => {
  // prettier-ignore
  it.each([
    ["en", 1, "New case awaiting response"],
    ["en", 2, "2 new cases awaiting response"],
    ["en", 11, "11 new cases awaiting response"],
    ["ar", 1, "حالة جديدة بانتظار الرد"],
    ["ar", 2, "حالتان جديدتان بانتظار الرد"],
    ["ar", 3, "3 حالات جديدة بانتظار الرد"],
    ["ar", 10, "10 حالات جديدة بانتظار الرد"],
    ["ar", 11, "11 حالة جديدة بانتظار الرد"],
    ["ar", 100, "100 حالة جديدة بانتظار الرد"],
  ])("%s, %i new: %s", (language, count, text) => {
    expect(arrivalsText(count, language)).toBe(text);
  });
});
