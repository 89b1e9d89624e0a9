// How a saved recording's facts read on screen.
import type { SavedRecording } from "./recordings";

export function recordingSizeText(recording: Pick<SavedRecording, "sizeMB">): string {
  return `${recording.sizeMB} MB`;
}

/** An index may hold a date no one can read; the row still shows. */
export function recordingDateText(date: Date, locale?: string): string {
  if (Number.isNaN(date.getTime())) return "Unknown date";
  return date.toLocaleString(locale, { dateStyle: "medium", timeStyle: "short" });
}
