import { Download } from "lucide-react";
import { useEffect, useRef } from "react";
import { Button } from "../controls/Button";
import { useTranslation } from "../localization";
import { useListExport, type ExportState, type ListExportPlan } from "./useListExport";

function statusText(state: ExportState, t: (key: string, options?: Record<string, unknown>) => string): string {
  switch (state.phase) {
    case "running":
      return state.total === undefined
        ? t("common.export.starting")
        : t("common.export.progress", { fetched: state.fetched, total: state.total });
    case "saved":
      return t("common.export.saved", { total: state.total });
    case "cancelled":
      return t("common.export.cancelled");
    default:
      return "";
  }
}

/**
 * The list's "Export" button: while the pages come in it says how far it got and offers to
 * cancel; a failure is said in words and saves nothing.
 */
export function ExportControl<T>({ plan }: { plan: () => ListExportPlan<T> }) {
  const { t } = useTranslation();
  const { state, start, cancel } = useListExport(plan);
  const running = state.phase === "running";
  const exportButton = useRef<HTMLButtonElement>(null);
  const cancelButton = useRef<HTMLButtonElement>(null);
  const wasRunning = useRef(false);

  // The focus follows the one button that acts: to cancel while running, back to export after.
  useEffect(() => {
    if (running && !wasRunning.current) cancelButton.current?.focus();
    if (!running && wasRunning.current) exportButton.current?.focus();
    wasRunning.current = running;
  }, [running]);

  return (
    <div className="flex flex-wrap items-center gap-3 print:hidden" data-export-control>
      {running ? (
        <Button ref={cancelButton} variant="dark-outline" onClick={cancel}>
          {t("common.export.cancel")}
        </Button>
      ) : (
        <Button ref={exportButton} variant="secondary-outline" onClick={() => void start()}>
          <Download aria-hidden="true" className="size-4" />
          {t("common.export.action")}
        </Button>
      )}
      {/* Always present, so a screen reader hears each change; a list's own notices keep role="status". */}
      <p aria-live="polite" aria-atomic="true" data-export-progress className="text-sm text-neutral-700">
        {statusText(state, t)}
      </p>
      {state.phase === "failed" && (
        <p role="alert" className="text-sm font-medium text-error-600">
          {t("common.export.failed", { message: state.message })}
        </p>
      )}
    </div>
  );
}
