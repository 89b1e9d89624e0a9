// What the bubble window shows for a status, and when its camera is open.
import type { RecordingStatus } from "../protocol/types";

/** Shown before the first status: no hub, so the window stays empty. */
export const DEFAULT_BUBBLE_STATUS: Readonly<RecordingStatus> = Object.freeze({
  mode: "preparing",
  source: "screen",
  elapsed: "00:00",
  countdown: null,
  isPaused: false,
  showControls: false,
  showRecordingHub: false,
  showBubbleOverlay: true,
  bubblePosition: "bottom-right",
  showCamera: true,
  canSwitchView: false,
  recordingLayout: "screen",
  bubbleStyle: "pro",
  bubbleShape: "circle",
  bubbleSize: 0.28,
  quality: "1080p",
  lowLight: false,
  cameraDeviceId: "",
});

export type HubTone = "countdown" | "paused" | "recording";
export type PlaceholderKind = "loading" | "off" | "preview";

export function isHubShown(status: RecordingStatus): boolean {
  return status.showRecordingHub && status.recordingLayout !== "webcam";
}

/** What the camera rule does for a status. */
export type CameraPlan = "closed" | "waiting" | "open";

export function cameraPlan(status: RecordingStatus): CameraPlan {
  if (!isHubShown(status) || !status.showCamera) return "closed";
  // The main window keeps the window hidden while preparing: no camera yet.
  return status.mode === "preparing" ? "waiting" : "open";
}

export function hubTone(status: RecordingStatus): HubTone {
  if (status.countdown != null) return "countdown";
  return status.isPaused ? "paused" : "recording";
}

export function hubAnchor(status: RecordingStatus): "left" | "right" {
  return status.bubblePosition.endsWith("right") ? "right" : "left";
}

export function hubTimerText(status: RecordingStatus): string {
  return status.countdown != null ? `00:0${status.countdown}` : status.elapsed;
}

export function hubTimerLabel(status: RecordingStatus): string {
  if (status.countdown != null) return `Starting in ${status.countdown}`;
  return status.isPaused ? "Recording paused" : "Recording in progress";
}
