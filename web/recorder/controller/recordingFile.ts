// How a finished recording is named and described in the library.
import type { RecordingSource } from "./types";

const BYTES_PER_MEBIBYTE = 1_048_576;

/** Mebibytes with exactly one decimal. */
export function sizeMbText(bytes: number): string {
  return (bytes / BYTES_PER_MEBIBYTE).toFixed(1);
}

/** "Recording 12/15/2026 4:05" in the user's locale; webcam recordings say so. */
export function recordingName(source: RecordingSource, date: Date, locale?: string): string {
  const day = date.toLocaleDateString(locale);
  const time = date.toLocaleTimeString(locale, { hour: "numeric", minute: "2-digit" });
  return `${source === "webcam" ? "Webcam" : "Recording"} ${day} ${time}`;
}

export const CONTAINER_PREFERENCES = [
  "video/webm;codecs=vp9,opus",
  "video/webm;codecs=vp8,opus",
  "video/webm",
] as const;

export function chooseContainer(isTypeSupported: (type: string) => boolean): string {
  return CONTAINER_PREFERENCES.find((type) => isTypeSupported(type)) ?? "video/webm";
}
