// The main window's current status snapshot, rebuilt only when one of its
// inputs changes, so the publisher sends one snapshot per change (about twice
// a second while recording, when the controller refreshes the elapsed time).
import { useMemo } from "react";
import { buildRecordingStatus, type StatusControllerInputs, type StatusPreferenceInputs } from "./status";
import type { RecordingStatus } from "./types";

export function useRecordingStatusSnapshot(
  controller: StatusControllerInputs,
  preferences: StatusPreferenceInputs,
  showBubbleOverlay: boolean,
): RecordingStatus {
  const { state, elapsed, countdown, cameraOn, canSwitchView, recordingLayout, presenterBubbleRequested } = controller;
  const {
    presenterStyle,
    captureTarget,
    camera,
    bubblePosition,
    bubbleStyle,
    bubbleShape,
    bubbleSize,
    quality,
    lowLight,
    cameraDeviceId,
  } = preferences;
  return useMemo(
    () =>
      buildRecordingStatus(
        { state, elapsed, countdown, cameraOn, canSwitchView, recordingLayout, presenterBubbleRequested },
        {
          presenterStyle,
          captureTarget,
          camera,
          bubblePosition,
          bubbleStyle,
          bubbleShape,
          bubbleSize,
          quality,
          lowLight,
          cameraDeviceId,
        },
        showBubbleOverlay,
      ),
    [
      state,
      elapsed,
      countdown,
      cameraOn,
      canSwitchView,
      recordingLayout,
      presenterBubbleRequested,
      presenterStyle,
      captureTarget,
      camera,
      bubblePosition,
      bubbleStyle,
      bubbleShape,
      bubbleSize,
      quality,
      lowLight,
      cameraDeviceId,
      showBubbleOverlay,
    ],
  );
}
