// What the export dialog shows, and which failure text the user reads.
export type ExportPhase = "idle" | "exporting" | "saving" | "done" | "error";

export function isExportBusy(phase: ExportPhase): boolean {
  return phase === "exporting" || phase === "saving";
}

/** The message key for a failed export: only a missing capture facility gets its own advice. */
export function exportFailureKey(error: unknown): string {
  const message = error instanceof Error ? error.message : String(error);
  return message === "captureStreamUnavailable" ? "studioExportCaptureUnsupported" : "studioExportFailed";
}
