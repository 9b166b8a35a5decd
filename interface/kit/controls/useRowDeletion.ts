import { useCallback, useRef, useState } from "react";

export interface RowDeletion {
  /**
   * Sends the delete; resolves true once it is done and `afterDeleted` has run, false once it was
   * refused or while the row's delete is already running.
   */
  remove: (id: number) => Promise<boolean>;
  isDeleting: (id: number) => boolean;
}

/**
 * Deletes one request per row: a row whose delete is running refuses a second one until the
 * answer is in and `afterDeleted` (the success notice, the reload) has run. A refused delete leaves
 * the row as it was; the call itself has told the user why.
 */
export function useRowDeletion(
  send: (id: number) => Promise<unknown>,
  afterDeleted: () => Promise<unknown> | void = () => undefined,
): RowDeletion {
  // The ref answers at once, before React has drawn the disabled buttons; the state draws them.
  const running = useRef(new Set<number>());
  const [deleting, setDeleting] = useState<ReadonlySet<number>>(() => new Set());

  const mark = (id: number, busy: boolean) => {
    if (busy) running.current.add(id);
    else running.current.delete(id);
    setDeleting(new Set(running.current));
  };

  async function remove(id: number): Promise<boolean> {
    if (running.current.has(id)) return false;
    mark(id, true);
    try {
      await send(id);
    } catch {
      mark(id, false);
      return false;
    }
    try {
      await afterDeleted();
    } finally {
      mark(id, false);
    }
    return true;
  }

  const isDeleting = useCallback((id: number) => deleting.has(id), [deleting]);
  return { remove, isDeleting };
}
