import { Dialog, DialogContent, DialogHeader, DialogTitle } from "../../kit/controls";
import { directionOf, useLanguage, useTranslation } from "../../kit/localization";
import { shortcutKeys, type ShortcutAction } from "./shortcutKeys";

export interface ListedShortcut {
  action: ShortcutAction;
  /** The screen's own wording of the action; the usual one otherwise. */
  textKey?: string;
}

export interface ShortcutsDialogProps {
  /** The shortcuts that act on the screen shown, in the order listed. */
  actions: readonly ListedShortcut[];
  open: boolean;
  onOpenChange: (open: boolean) => void;
}

export function ShortcutsDialog({ actions, open, onOpenChange }: ShortcutsDialogProps) {
  const { t } = useTranslation();
  const dir = directionOf(useLanguage());
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent dir={dir} aria-describedby={undefined}>
        <DialogHeader>
          <DialogTitle className="text-start">{t("shortcuts.title")}</DialogTitle>
        </DialogHeader>
        <dl className="grid grid-cols-[auto_1fr] items-center gap-x-4 gap-y-3">
          {actions.map(({ action, textKey }) => (
            <div key={action} className="contents">
              <dt>
                <kbd className="inline-block min-w-8 rounded-sm border border-neutral-300 bg-neutral-50 px-2 py-0.5 text-center font-mono text-neutral-800">
                  {shortcutKeys[action]}
                </kbd>
              </dt>
              <dd className="text-neutral-700">{t(textKey ?? `shortcuts.${action}`)}</dd>
            </div>
          ))}
        </dl>
      </DialogContent>
    </Dialog>
  );
}
