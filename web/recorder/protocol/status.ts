// The status snapshot the main window publishes, derived from the controller's
// outputs, the preferences and the floating-bubble flag.
import { formatTime } from "../../recordings/formatTime";
import type { RecordingControllerState, RecordingState } from "../controller/types";
import type { RecordingPreferences } from "../preferences/preferences";
import type { RecordingStatus, StatusMode, StatusSource } from "./types";

export type StatusControllerInputs = Pick<
  RecordingControllerState,
  "state" | "elapsed" | "countdown" | "cameraOn" | "canSwitchView" | "recordingLayout" | "presenterBubbleRequested"
>;

export type StatusPreferenceInputs = Pick<
  RecordingPreferences,
  | "presenterStyle"
  | "captureTarget"
  | "camera"
  | "bubblePosition"
  | "bubbleStyle"
  | "bubbleShape"
  | "bubbleSize"
  | "quality"
  | "lowLight"
  | "cameraDeviceId"
>;

export function isBusyState(state: RecordingState): boolean {
  return state !== "idle";
}

/** Recording or paused: the states in which pause, chapters and view switches apply. */
export function isLiveRecordingState(state: RecordingState): boolean {
  return state === "recording" || state === "paused";
}

function statusMode(state: RecordingState): StatusMode {
  if (state === "preparing" || state === "countdown") return state;
  return "recording";
}

export function statusSource(
  preferences: Pick<RecordingPreferences, "presenterStyle" | "captureTarget">,
): StatusSource {
  if (preferences.presenterStyle === "webcam") return "webcam";
  return preferences.captureTarget === "tab" ? "tab" : "screen";
}

/**
 * A presenter bubble is wanted when one was asked for, and the recording is
 * not (or no longer) showing the camera full frame.
 */
export function isBubbleWanted(
  controller: Pick<RecordingControllerState, "presenterBubbleRequested" | "recordingLayout">,
  preferences: Pick<RecordingPreferences, "presenterStyle">,
): boolean {
  const asked = controller.presenterBubbleRequested || preferences.presenterStyle === "bubble";
  return asked && preferences.presenterStyle !== "webcam" && controller.recordingLayout !== "webcam";
}

export function buildRecordingStatus(
  controller: StatusControllerInputs,
  preferences: StatusPreferenceInputs,
  showBubbleOverlay: boolean,
): RecordingStatus {
  const busy = isBusyState(controller.state);
  return {
    mode: statusMode(controller.state),
    source: statusSource(preferences),
    elapsed: formatTime(controller.elapsed),
    countdown: controller.state === "countdown" ? controller.countdown : null,
    isPaused: controller.state === "paused",
    showControls: isLiveRecordingState(controller.state),
    showRecordingHub: busy && isBubbleWanted(controller, preferences),
    showBubbleOverlay,
    bubblePosition: preferences.bubblePosition,
    showCamera: busy ? controller.cameraOn : preferences.camera,
    canSwitchView: controller.canSwitchView,
    recordingLayout: controller.recordingLayout,
    bubbleStyle: preferences.bubbleStyle,
    bubbleShape: preferences.bubbleShape,
    bubbleSize: preferences.bubbleSize,
    quality: preferences.quality,
    lowLight: preferences.lowLight,
    cameraDeviceId: preferences.cameraDeviceId,
  };
}
