import type { RecordingPreferences } from "../preferences/preferences";
import type { RecordingRequest } from "./types";

/** The request a start sends, from the standing choices and the target picked on the recorder page. */
export function requestFromPreferences(
  preferences: RecordingPreferences,
  nativeSourceId: string | null,
): RecordingRequest {
  const webcamOnly = preferences.presenterStyle === "webcam";
  return {
    source: webcamOnly ? "webcam" : preferences.captureTarget === "tab" ? "tab" : "screen",
    mic: preferences.mic,
    cam: preferences.camera && !webcamOnly,
    presenterBubble: preferences.presenterStyle === "bubble",
    presenterBubblePosition: preferences.bubblePosition,
    presenterBubbleStyle: preferences.bubbleStyle,
    presenterBubbleShape: preferences.bubbleShape,
    presenterBubbleSize: preferences.bubbleSize,
    systemAudio: preferences.systemAudio && !webcamOnly,
    lowLight: preferences.lowLight,
    quality: preferences.quality,
    saveFolder: preferences.saveFolder,
    nativeSourceId: nativeSourceId ? nativeSourceId : null,
    countdownSeconds: preferences.countdownSeconds,
    cameraDeviceId: preferences.cameraDeviceId,
    microphoneDeviceId: preferences.microphoneDeviceId,
  };
}
