export { ShortcutsProvider, useShortcut } from "./ShortcutsProvider";
export { shortcutFor, shortcutKeys, type KeyPress, type ShortcutAction } from "./shortcutKeys";
