import { useCallback, useState } from "react";

export interface RowDialog<Row> {
  /**
   * The row whose button opened the dialog, captured when it was pressed: the dialog acts on it
   * even if the list moves meanwhile. It stays after closing, so the dialog can play its way out.
   */
  row: Row | null;
  open: boolean;
  openFor: (row: Row) => void;
  onOpenChange: (open: boolean) => void;
  /** Closes the dialog and hands its row to `action`, as a confirmed delete does. */
  closeAndRun: (action: (row: Row) => Promise<unknown> | void) => void;
}

/** The state of a dialog a list row opens: its edit form or its delete confirmation. */
export function useRowDialog<Row>(): RowDialog<Row> {
  const [state, setState] = useState<{ row: Row; open: boolean } | null>(null);

  const openFor = useCallback((row: Row) => setState({ row, open: true }), []);
  const onOpenChange = useCallback((open: boolean) => setState((last) => last && { ...last, open }), []);

  const closeAndRun = (action: (row: Row) => Promise<unknown> | void) => {
    if (!state) return;
    setState({ ...state, open: false });
    void action(state.row);
  };

  return { row: state?.row ?? null, open: state?.open ?? false, openFor, onOpenChange, closeAndRun };
}
