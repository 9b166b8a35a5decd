import { createContext, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { shortcutFor, type ShortcutAction } from "./shortcutKeys";
import { ShortcutsDialog, type ListedShortcut } from "./ShortcutsDialog";

type ScreenAction = Exclude<ShortcutAction, "help">;

interface ShortcutRegistry {
  /** Gives the action to the screen until the returned function takes it back. */
  register(action: ScreenAction, run: () => void, textKey?: string): () => void;
}

interface Registered {
  run: () => void;
  textKey?: string;
}

const ShortcutsContext = createContext<ShortcutRegistry | null>(null);

const SCREEN_ACTIONS: readonly ScreenAction[] = ["search", "create"];

/**
 * Listens for the workspace's shortcut keys. The frames mount it; the screens inside say what their
 * keys do with `useShortcut`, so the frame never needs to know a workspace's screens.
 */
export function ShortcutsProvider({ children }: { children?: ReactNode }) {
  const actions = useRef(new Map<ScreenAction, Registered>());
  const [listed, setListed] = useState<readonly ListedShortcut[] | undefined>();

  const registry = useMemo<ShortcutRegistry>(
    () => ({
      register(action, run, textKey) {
        const registered = { run, textKey };
        actions.current.set(action, registered);
        return () => {
          // A newer screen may have taken the key already; leave its action alone.
          if (actions.current.get(action) === registered) actions.current.delete(action);
        };
      },
    }),
    [],
  );

  useEffect(() => {
    function onKeyDown(event: KeyboardEvent) {
      const action = shortcutFor(event, document);
      if (action === undefined) return;
      if (action === "help") {
        event.preventDefault();
        const onScreen = SCREEN_ACTIONS.flatMap((each) => {
          const registered = actions.current.get(each);
          return registered ? [{ action: each, textKey: registered.textKey }] : [];
        });
        setListed([...onScreen, { action: "help" }]);
        return;
      }
      const registered = actions.current.get(action);
      if (!registered) return;
      // Otherwise the "/" would land in the search box it has just focused.
      event.preventDefault();
      registered.run();
    }
    document.addEventListener("keydown", onKeyDown);
    return () => document.removeEventListener("keydown", onKeyDown);
  }, []);

  return (
    <ShortcutsContext.Provider value={registry}>
      {children}
      <ShortcutsDialog
        actions={listed ?? []}
        open={listed !== undefined}
        onOpenChange={(open) => {
          if (!open) setListed(undefined);
        }}
      />
    </ShortcutsContext.Provider>
  );
}

/**
 * Makes a shortcut key run `run` while the calling component is mounted; outside a frame it does nothing.
 * `textKey` words the key in the shortcuts list where the screen's action differs from the usual one
 * (a list found by its filters rather than a search box).
 */
export function useShortcut(action: ScreenAction, run: () => void, textKey?: string): void {
  const registry = useContext(ShortcutsContext);
  const latest = useRef(run);
  useEffect(() => {
    latest.current = run;
  });
  useEffect(() => registry?.register(action, () => latest.current(), textKey), [registry, action, textKey]);
}
