import { Pencil, Trash2 } from "lucide-react";
import { Button } from "./Button";

export interface RowActionsProps {
  /** Names of the two icon buttons, saying which record they act on. */
  editLabel: string;
  deleteLabel: string;
  /** While the row's delete runs, neither button takes another press. */
  busy: boolean;
  onEdit: () => void;
  onDelete: () => void;
}

/** The pencil and waste bin at the end of a list row. */
export function RowActions({ editLabel, deleteLabel, busy, onEdit, onDelete }: RowActionsProps) {
  return (
    <div className="flex items-center gap-1">
      <Button variant="light-ghost" size="small-icon" aria-label={editLabel} disabled={busy} onClick={onEdit}>
        <Pencil aria-hidden="true" className="size-4" />
      </Button>
      <Button variant="light-ghost" size="small-icon" aria-label={deleteLabel} disabled={busy} onClick={onDelete}>
        <Trash2 aria-hidden="true" className="size-4" />
      </Button>
    </div>
  );
}
