export interface TextFile {
  suggestedName: string;
  mimeType: string;
  text: string;
}

/** What became of a save: in a browser the download is handed over and counts as saved. */
export type SaveOutcome = "saved" | "cancelled";

interface HostBridge {
  invoke(command: string, args?: unknown): Promise<unknown>;
}

function hostBridge(): HostBridge | undefined {
  const host = (window as { __TEKRIN__?: Partial<HostBridge> }).__TEKRIN__;
  return typeof host?.invoke === "function" ? (host as HostBridge) : undefined;
}

function downloadThroughLink({ suggestedName, mimeType, text }: TextFile): void {
  const url = URL.createObjectURL(new Blob([text], { type: `${mimeType};charset=utf-8` }));
  const link = document.createElement("a");
  link.href = url;
  link.download = suggestedName;
  link.hidden = true;
  document.body.append(link);
  link.click();
  link.remove();
  // The browser has taken the address by the time the click returns; a later tick frees it.
  setTimeout(() => URL.revokeObjectURL(url), 0);
}

/**
 * Saves a text: in the desktop program through the system's save dialog, in a browser as a download.
 * A failure of the desktop program comes back as an error carrying its words.
 */
export async function saveTextFile(file: TextFile): Promise<SaveOutcome> {
  const host = hostBridge();
  if (!host) {
    downloadThroughLink(file);
    return "saved";
  }
  const answer = (await host.invoke("saveFile", file)) as { outcome?: unknown } | null;
  return answer?.outcome === "cancelled" ? "cancelled" : "saved";
}

/** Opens the system's print dialog for the page: the desktop program's own, or the browser's. */
export async function printPage(): Promise<void> {
  const host = hostBridge();
  if (host) await host.invoke("print");
  else window.print();
}
