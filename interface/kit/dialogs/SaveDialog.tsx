import type { ReactNode } from "react";
import { Dialog, DialogContent, DialogHeader, DialogTitle, DialogTrigger } from "../controls/Dialog";
import { directionOf, useLanguage } from "../localization";
import { mergeClasses } from "../theme/mergeClasses";

export interface SaveDialogProps {
  title: string;
  open: boolean;
  onOpenChange: (open: boolean) => void;
  /** The button that opens the dialog, when the dialog owns it rather than a table row. */
  trigger?: ReactNode;
  /** Classes added to the dialog's box, such as a height limit for a long form. */
  className?: string;
  children: ReactNode;
}

/** The frame of every dialog that saves a form: its title, in the interface's direction. */
export function SaveDialog({ title, open, onOpenChange, trigger, className, children }: SaveDialogProps) {
  const dir = directionOf(useLanguage());
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      {trigger ? <DialogTrigger asChild>{trigger}</DialogTrigger> : null}
      <DialogContent dir={dir} aria-describedby={undefined} className={mergeClasses("sm:max-w-[600px]", className)}>
        <DialogHeader>
          <DialogTitle>{title}</DialogTitle>
        </DialogHeader>
        {children}
      </DialogContent>
    </Dialog>
  );
}
