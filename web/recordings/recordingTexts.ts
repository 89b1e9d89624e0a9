// How a saved recording's facts read on screen.
import { formatTime } from "./formatTime";
import type { SavedRecording } from "./types";

export function recordingSizeText(recording: Pick<SavedRecording, "sizeMB">): string {
  return `${recording.sizeMB} MB`;
}

/** An index may hold a date no one can read; the row still shows. */
export function recordingDateText(date: Date, locale?: string): string {
  if (Number.isNaN(date.getTime())) return "Unknown date";
  return date.toLocaleString(locale, { dateStyle: "medium", timeStyle: "short" });
}

/**
 * A short date and time for a narrow row: the time alone today, "Yesterday"
 * and the time, the day and month this year, the full date otherwise.
 */
export function recordingShortDateText(date: Date, now: Date = new Date(), locale?: string): string {
  if (Number.isNaN(date.getTime())) return "Unknown date";
  const time = date.toLocaleTimeString(locale, { hour: "2-digit", minute: "2-digit" });
  const startOfDay = (day: Date) => new Date(day.getFullYear(), day.getMonth(), day.getDate()).getTime();
  const daysAgo = Math.round((startOfDay(now) - startOfDay(date)) / 86_400_000);
  if (daysAgo === 0) return `Today, ${time}`;
  if (daysAgo === 1) return `Yesterday, ${time}`;
  if (date.getFullYear() === now.getFullYear()) {
    return `${date.toLocaleDateString(locale, { day: "numeric", month: "short" })}, ${time}`;
  }
  return date.toLocaleDateString(locale, { day: "numeric", month: "short", year: "numeric" });
}

/**
 * The length as the player will show it: the file's own duration once known
 * (the recorder's stopwatch may run a fraction of a second longer), else the
 * one written at saving.
 */
export function recordingDurationText(savedDuration: string, mediaSeconds: number | null): string {
  if (mediaSeconds === null || !Number.isFinite(mediaSeconds) || mediaSeconds <= 0) return savedDuration;
  return formatTime(mediaSeconds * 1000);
}
