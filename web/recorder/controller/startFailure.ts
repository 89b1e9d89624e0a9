// Which error a failed start shows.
import { failureName, RecorderFailure } from "../sources/failure";
import type { RecordingSource } from "./types";
import type { RecordingErrorCode } from "../recordingErrors";

/** The countdown gave up: the user cancelled, or the shared screen went away. */
export class StartAborted extends Error {
  constructor(reason: string) {
    super(reason);
    this.name = "StartAborted";
  }
}

export const CANCELLED_REASON = "Recording cancelled.";
export const SCREEN_ENDED_REASON = "Screen sharing ended before recording started.";

/** Codes that a start passes on as they are; the rest become "startFailed". */
const PASSED_ON_CODES: ReadonlySet<RecordingErrorCode> = new Set([
  "videoSourceFailed",
  "noDisplayVideo",
  "overlayFailed",
  "saveFailed",
  "encoderFailed",
]);

export function errorForStartFailure(
  reason: unknown,
  context: { cancelRequested: boolean; source: RecordingSource },
): RecordingErrorCode | null {
  if (reason instanceof StartAborted) return context.cancelRequested ? null : "screenCancelled";
  const name = failureName(reason);
  if (name === "NotAllowedError") return context.source === "webcam" ? "camDenied" : "screenCancelled";
  // The picker dismissed without a choice: the user cancelled, nothing failed.
  if (name === "AbortError" && context.source !== "webcam") return "screenCancelled";
  if (reason instanceof RecorderFailure && PASSED_ON_CODES.has(reason.code)) return reason.code;
  return "startFailed";
}
