// Which recording views the main window lays over its screens, derived from the
// controller, the preferences and whether the floating windows could be shown.
import type { RecordingControllerState } from "../../recorder/controller/types";
import type { RecordingPreferences } from "../../recorder/preferences/preferences";
import type { ToastMode } from "../../recorder/page/recordingToastTexts";
import { isBubbleWanted } from "../../recorder/protocol/status";

export type OverlayInputs = Pick<RecordingControllerState, "state" | "recordingLayout" | "presenterBubbleRequested"> & {
  presenterStyle: RecordingPreferences["presenterStyle"];
  floatingControlsUnavailable: boolean;
};

export type RecordingOverlays = {
  busy: boolean;
  bubbleWanted: boolean;
  /** The camera fills the window (webcam recordings, or a screen recording switched to the camera). */
  webcamViewShown: boolean;
  /** The floating controls failed, so the in-window card stands in for them. */
  inWindowControlsShown: boolean;
};

export function recordingOverlays(inputs: OverlayInputs): RecordingOverlays {
  const busy = inputs.state !== "idle";
  const webcamLayout = inputs.presenterStyle === "webcam" || inputs.recordingLayout === "webcam";
  const webcamViewShown = webcamLayout && busy;
  return {
    busy,
    bubbleWanted: isBubbleWanted(inputs, inputs),
    webcamViewShown,
    inWindowControlsShown: inputs.floatingControlsUnavailable && busy && !webcamViewShown,
  };
}

/**
 * Whether the compositor may leave the bubble out of the video: only while the
 * floating bubble window is on screen, which it is not when the user hid it or
 * when the floating windows could not be shown at all.
 */
export function liveOverlayVisible(
  showBubbleOverlay: boolean,
  floatingControlsUnavailable: boolean,
  bubbleWanted: boolean,
): boolean {
  return showBubbleOverlay && !(floatingControlsUnavailable && bubbleWanted);
}

/** The card's moment: a paused recording is still "recording" there. */
export function toastMode(state: RecordingControllerState["state"]): ToastMode {
  return state === "preparing" || state === "countdown" ? state : "recording";
}
