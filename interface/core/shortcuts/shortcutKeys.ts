export type ShortcutAction = "search" | "create" | "help";

/** The keys as shown to people, by action, in the order the help dialog lists them. */
export const shortcutKeys: Readonly<Record<ShortcutAction, string>> = { search: "/", create: "n", help: "?" };

const byKey: Readonly<Record<string, ShortcutAction>> = { "/": "search", n: "create", "?": "help" };

// An Arabic layout types other letters on the same keys; the physical key stands in for them.
const byCode: Readonly<Record<string, ShortcutAction>> = { Slash: "search", KeyN: "create" };

// Fields and pop-ups own their keys: "/" and "n" are text there, and a select's trigger seeks options by letter.
const OWNS_KEYS = [
  "input",
  "textarea",
  "select",
  '[contenteditable]:not([contenteditable="false"])',
  '[role="combobox"]',
  '[role="listbox"]',
  '[role="option"]',
  '[role="textbox"]',
  '[role="menu"]',
  '[role="menuitem"]',
].join(", ");

// A modal dialog keeps the keyboard to itself; the page's shortcuts must not act behind it.
const MODAL = '[role="dialog"], [role="alertdialog"]';

export interface KeyPress {
  key: string;
  code: string;
  ctrlKey: boolean;
  altKey: boolean;
  metaKey: boolean;
  shiftKey: boolean;
  defaultPrevented: boolean;
  target: EventTarget | null;
}

/** The action a key press asks for, or undefined when the press belongs to someone else. */
export function shortcutFor(press: KeyPress, document: Document): ShortcutAction | undefined {
  if (press.defaultPrevented || press.ctrlKey || press.altKey || press.metaKey) return undefined;
  if (press.target instanceof Element && press.target.closest(OWNS_KEYS)) return undefined;
  if (document.querySelector(MODAL)) return undefined;
  if (Object.hasOwn(byKey, press.key)) return byKey[press.key];
  // A printable Latin key that is not a shortcut is just that key, whatever its position.
  if (/^[\x20-\x7e]$/.test(press.key)) return undefined;
  if (press.code === "Slash") return press.shiftKey ? "help" : "search";
  return press.shiftKey ? undefined : byCode[press.code];
}
