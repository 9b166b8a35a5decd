import { useCallback, useEffect, useRef, useState } from "react";
import { encodeCsv } from "./csv";
import { ExportCancelled, fetchAllPages, type FetchedPage } from "./fetchAllPages";
import { saveTextFile } from "./saveTextFile";

/** What a list hands over when asked to export: its call, its columns and the file's name. */
export interface ListExportPlan<T> {
  fileName: string;
  header: readonly string[];
  fetchPage: (page: number, limit: number) => Promise<FetchedPage<T>>;
  cells: (record: T) => readonly string[];
}

export type ExportState =
  | { phase: "idle" }
  | { phase: "running"; fetched: number; total: number | undefined }
  | { phase: "saved"; total: number }
  | { phase: "cancelled" }
  | { phase: "failed"; message: string };

function messageOf(failure: unknown): string {
  if (failure instanceof Error) return failure.message;
  return typeof failure === "string" ? failure : String(failure);
}

/**
 * Runs one export at a time: every page, then one file. A cancel or a failure at any point saves
 * nothing; leaving the screen cancels.
 */
export function useListExport<T>(plan: () => ListExportPlan<T>) {
  const [state, setState] = useState<ExportState>({ phase: "idle" });
  const running = useRef<AbortController | null>(null);

  useEffect(() => () => running.current?.abort(), []);

  const start = useCallback(async () => {
    if (running.current) return;
    const controller = new AbortController();
    running.current = controller;
    setState({ phase: "running", fetched: 0, total: undefined });
    try {
      const { fileName, header, fetchPage, cells } = plan();
      const records = await fetchAllPages(fetchPage, {
        signal: controller.signal,
        onProgress: (fetched, total) => setState({ phase: "running", fetched, total }),
      });
      const text = encodeCsv(header, records.map(cells));
      const outcome = await saveTextFile({ suggestedName: fileName, mimeType: "text/csv", text });
      if (!controller.signal.aborted)
        setState(outcome === "saved" ? { phase: "saved", total: records.length } : { phase: "cancelled" });
    } catch (failure) {
      if (controller.signal.aborted) return;
      setState(
        failure instanceof ExportCancelled ? { phase: "cancelled" } : { phase: "failed", message: messageOf(failure) },
      );
    } finally {
      if (running.current === controller) running.current = null;
    }
  }, [plan]);

  const cancel = useCallback(() => {
    running.current?.abort();
    running.current = null;
    setState({ phase: "cancelled" });
  }, []);

  return { state, start, cancel };
}
