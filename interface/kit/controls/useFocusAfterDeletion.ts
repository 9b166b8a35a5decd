import { useCallback, useEffect, useRef, useState, type RefObject } from "react";

interface Deletion {
  id: string;
  /** Where the row stood in the list when its delete was confirmed. */
  index: number;
  /** Undefined while the delete runs. */
  deleted?: boolean;
  dialogGone: boolean;
}

export interface FocusAfterDeletion {
  /** Call when a delete is confirmed, with the promise of the delete (true once it is done). */
  follow: (id: string, deletion: Promise<boolean>) => void;
  /** Give to the confirmation's `onCloseAutoFocus`. */
  onConfirmationClosed: (event: Event) => void;
}

function enabledButtons(row: Element | undefined): HTMLElement[] {
  return row ? [...row.querySelectorAll<HTMLElement>("button:not(:disabled), a[href]")] : [];
}

/**
 * A deleted row takes the focused button with it and the focus would fall to the page's start. Once
 * the list has drawn itself without the row, the focus goes to the first action of the row that took
 * its place, else of the row before it, else to `whenEmpty` (the list's search box or heading). A
 * refused delete gives the focus back to the row's own delete button.
 */
export function useFocusAfterDeletion(
  rowIds: readonly string[],
  /** The element that holds the list's table; the rows are looked for inside it. */
  list: RefObject<HTMLElement | null>,
  whenEmpty: RefObject<HTMLElement | null>,
): FocusAfterDeletion {
  const shown = useRef(rowIds);
  const deletion = useRef<Deletion | null>(null);
  // Bumped when a delete ends, so the focus is placed after the list has drawn the row's buttons
  // enabled again (or without the row).
  const [ended, setEnded] = useState(0);

  const settle = useCallback(() => {
    const current = deletion.current;
    if (!current?.dialogGone || current.deleted === undefined) return;
    if (current.deleted && shown.current.includes(current.id)) return;
    deletion.current = null;
    // Someone who has moved on meanwhile keeps the focus they chose.
    const active = document.activeElement;
    if (active && active !== document.body && active.isConnected) return;
    const rows = [...(list.current?.querySelectorAll("tbody > tr") ?? [])];
    if (!current.deleted) {
      enabledButtons(rows[current.index]).at(-1)?.focus();
      return;
    }
    if (shown.current.length === 0) {
      whenEmpty.current?.focus();
      return;
    }
    const index = Math.min(current.index, shown.current.length - 1);
    (enabledButtons(rows[index])[0] ?? whenEmpty.current)?.focus();
  }, [list, whenEmpty]);

  // Runs after the list has drawn its new rows, so the rows found are those the ids name.
  useEffect(() => {
    shown.current = rowIds;
    settle();
  }, [rowIds, ended, settle]);

  const follow = useCallback((id: string, done: Promise<boolean>) => {
    const record: Deletion = { id, index: Math.max(0, shown.current.indexOf(id)), dialogGone: false };
    deletion.current = record;
    void done.then((deleted) => {
      if (deletion.current !== record) return;
      record.deleted = deleted;
      setEnded((count) => count + 1);
    });
  }, []);

  const onConfirmationClosed = useCallback(
    (event: Event) => {
      const current = deletion.current;
      if (!current || current.dialogGone) return;
      // The button that opened the confirmation is disabled or gone; the focus is placed above instead.
      event.preventDefault();
      current.dialogGone = true;
      settle();
    },
    [settle],
  );

  return { follow, onConfirmationClosed };
}
