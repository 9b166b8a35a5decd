import { Printer } from "lucide-react";
import { useEffect, useState } from "react";
import { Button } from "../controls/Button";
import { formatDateTime, useTranslation } from "../localization";
import { showErrorText } from "../notifications";
import { printPage } from "./saveTextFile";

// Told before the page is printed, so the heading's time is the time of printing.
const PRINT_REQUESTED = "tekrin:print-requested";

function nextFrame(): Promise<void> {
  return new Promise((resolve) => requestAnimationFrame(() => resolve()));
}

/** The report's "Print" button: the system's print dialog, where a PDF can be made too. */
export function PrintButton() {
  const { t } = useTranslation();
  const print = async () => {
    window.dispatchEvent(new Event(PRINT_REQUESTED));
    await nextFrame();
    try {
      await printPage();
    } catch (failure) {
      showErrorText(
        t("common.print.failed", { message: failure instanceof Error ? failure.message : String(failure) }),
      );
    }
  };
  return (
    <Button variant="secondary-outline" className="print:hidden" onClick={() => void print()}>
      <Printer aria-hidden="true" className="size-4" />
      {t("common.print.action")}
    </Button>
  );
}

/** Shown on paper only: whose report it is, which one, and when it was printed. */
export function PrintHeading({ owner, report }: { owner: string; report: string }) {
  const { t } = useTranslation();
  const [printedAt, setPrintedAt] = useState(() => new Date());
  useEffect(() => {
    const refresh = () => setPrintedAt(new Date());
    window.addEventListener(PRINT_REQUESTED, refresh);
    window.addEventListener("beforeprint", refresh);
    return () => {
      window.removeEventListener(PRINT_REQUESTED, refresh);
      window.removeEventListener("beforeprint", refresh);
    };
  }, []);
  return (
    // Hidden inline, so that it stays out of the screen's accessibility tree wherever styles are
    // missing; the print style sheet shows it on paper.
    <div data-print-heading style={{ display: "none" }} className="border-b border-neutral-400 pb-2">
      <p className="text-2xl font-bold text-neutral-900">{owner}</p>
      {/* The screen's own heading stays on the screen; on paper this one names the page. */}
      <h1 className="text-xl text-neutral-800">{report}</h1>
      <p className="text-sm text-neutral-700">{t("common.print.printedAt", { time: formatDateTime(printedAt) })}</p>
    </div>
  );
}
