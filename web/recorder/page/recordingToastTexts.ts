// The words of the in-window recording card for each moment of a recording.
import type { RecordingLayout, RecordingSource } from "../controller/types";

export type ToastMode = "preparing" | "countdown" | "recording";

export type ToastTextInput = {
  mode: ToastMode;
  source: RecordingSource;
  isPaused: boolean;
  canSwitchView: boolean;
  recordingLayout: RecordingLayout;
};

const CAPTURE_ACTIVE: Record<RecordingSource, string> = {
  screen: "Screen capture active",
  tab: "Tab capture active",
  webcam: "Webcam capture active",
};

export function toastTitle({ mode, source, isPaused }: ToastTextInput): string {
  if (mode === "preparing") return source === "webcam" ? "Accessing camera…" : "Choose what to share";
  if (mode === "countdown") return "Get ready";
  return isPaused ? "Recording paused" : "Recording in progress";
}

export function toastSubtitle({ mode, source, canSwitchView, recordingLayout }: ToastTextInput): string {
  if (mode === "preparing") return "Your recording starts in a moment.";
  if (mode === "countdown") return "Starting soon…";
  if (canSwitchView) return recordingLayout === "webcam" ? "Showing camera" : "Showing screen";
  return CAPTURE_ACTIVE[source];
}
