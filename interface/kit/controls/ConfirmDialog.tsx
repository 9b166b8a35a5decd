import { useEffect, useRef, type ReactNode } from "react";
import { directionOf, useLanguage, useTranslation } from "../localization";
import { Button, type ButtonVariant } from "./Button";
import { Dialog, DialogContent, DialogDescription, DialogTitle } from "./Dialog";

export interface ConfirmDialogProps {
  open: boolean;
  /** Escape, a press outside, the close cross and Cancel all ask for false. */
  onOpenChange: (open: boolean) => void;
  title: ReactNode;
  description: ReactNode;
  confirmLabel: ReactNode;
  onConfirm: () => void;
  /** Defaults to the translated "Cancel". */
  cancelLabel?: ReactNode;
  confirmVariant?: ButtonVariant;
  /** While the confirmed action runs: the confirm button is disabled, so it cannot run twice. */
  pending?: boolean;
  /** Lets the caller place the focus when the dialog has gone; prevent the event's default to do so. */
  onCloseAutoFocus?: (event: Event) => void;
}

/**
 * Asks before an action that cannot be undone. Cancel comes first, so the dialog opens with the
 * harmless choice focused and Enter on it does nothing destructive.
 */
export function ConfirmDialog({
  open,
  onOpenChange,
  title,
  description,
  confirmLabel,
  onConfirm,
  cancelLabel,
  confirmVariant = "error-solid",
  pending = false,
  onCloseAutoFocus,
}: ConfirmDialogProps) {
  const { t } = useTranslation();
  const direction = directionOf(useLanguage());
  // One confirmation per opening (or per end of the pending action, so a failure can be retried):
  // a double click must not run the action twice, even before the caller has drawn its pending state.
  const confirmed = useRef(false);
  useEffect(() => {
    if (open && !pending) confirmed.current = false;
  }, [open, pending]);
  const confirm = () => {
    if (confirmed.current) return;
    confirmed.current = true;
    onConfirm();
  };

  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent role="alertdialog" dir={direction} className="max-w-md" onCloseAutoFocus={onCloseAutoFocus}>
        {/* The close cross sits at the right in both directions; keep the title clear of it. */}
        <div className="flex flex-col gap-2 pr-6 text-start">
          <DialogTitle className="leading-normal">{title}</DialogTitle>
          <DialogDescription className="text-neutral-600">{description}</DialogDescription>
        </div>
        <div className="flex flex-wrap justify-end gap-2">
          <Button variant="light-outline" onClick={() => onOpenChange(false)}>
            {cancelLabel ?? t("common.cancel")}
          </Button>
          <Button variant={confirmVariant} disabled={pending} onClick={confirm}>
            {confirmLabel}
          </Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}
