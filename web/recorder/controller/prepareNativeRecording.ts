// Opens a recording made by the host's own recorder: the host prepares the
// screen, the sound and the file; the page opens the camera and, where the
// video needs them, paints the bubble and the camera view for the host.
import type { RecordingDetails } from "../../recordings/recordingUpload";
import { startNativeOverlayStage } from "../compositor/nativeOverlayStage";
import { boostLowLight, LOW_LIGHT_FILTER } from "../sources/lowLight";
import {
  failureForUnavailable,
  NativeRecordingUnavailable,
  startNativeRecording,
  type NativeRecordingHandle,
} from "../sources/nativeRecording";
import type { RecorderPlatform } from "./platform";
import { openCameraVideo, type PrepareHooks } from "./prepareRecording";
import type { RecordingResources } from "./recordingResources";
import { type RecordingRequest } from "./types";
import { RECORDING_ERROR_MESSAGES, type RecordingErrorCode } from "../recordingErrors";

export type PreparedNativeRecording = {
  handle: NativeRecordingHandle;
  cameraOn: boolean;
  canSwitchView: boolean;
  cameraPreviewFilter: string | null;
};

export type StartNative = typeof startNativeRecording;

function isNoticeCode(code: string): code is RecordingErrorCode {
  return Object.hasOwn(RECORDING_ERROR_MESSAGES, code);
}

/**
 * Null when the host cannot record this source itself (no host recorder, a
 * source it cannot grab): the webview's recorder takes over, as a failed
 * native capture always has. A failure that would hit that recorder too
 * (the encoder, the save folder) fails the start.
 */
export async function prepareNativeRecording(
  request: RecordingRequest & { nativeSourceId: string },
  platform: RecorderPlatform,
  resources: RecordingResources,
  hooks: Pick<PrepareHooks, "notice" | "showBubbleOnScreen">,
  details: RecordingDetails,
  start: StartNative = startNativeRecording,
): Promise<PreparedNativeRecording | null> {
  let handle: NativeRecordingHandle;
  try {
    handle = await start({
      folder: request.saveFolder,
      sourceId: request.nativeSourceId,
      quality: request.quality,
      mic: request.mic,
      systemAudio: request.systemAudio,
      details,
    });
  } catch (reason) {
    const failure = reason instanceof NativeRecordingUnavailable ? failureForUnavailable(reason) : null;
    if (failure) throw failure;
    console.warn("Kavio's own recorder is unavailable, using the webview's", reason);
    return null;
  }
  try {
    handle.notices.filter(isNoticeCode).forEach((code) => hooks.notice(code));
    const cameraVideo = await openCameraVideo(request, platform, resources, hooks);
    let cameraFilter: string | null = null;
    const cameraTrack = resources.cameraStream?.getVideoTracks()[0];
    if (request.lowLight && cameraVideo && cameraTrack && !(await boostLowLight(cameraTrack))) {
      cameraFilter = LOW_LIGHT_FILTER;
    }
    const cameraOn = cameraVideo !== null;
    if (request.presenterBubble || cameraOn) {
      resources.stage = startNativeOverlayStage(
        {
          cameraSource: cameraVideo,
          width: handle.width,
          height: handle.height,
          bubblePosition: request.presenterBubblePosition,
          bubbleStyle: request.presenterBubbleStyle,
          bubbleShape: request.presenterBubbleShape,
          bubbleSize: request.presenterBubbleSize,
          cameraLowLightFilter: cameraFilter,
          showBubbleOnScreen: hooks.showBubbleOnScreen(cameraOn),
        },
        (layer, picture) => handle.setOverlay(layer, picture),
        { createCanvas: platform.createCanvas },
      );
      resources.isBubbleStage = true;
    }
    resources.hostRecordsScreen = true;
    return { handle, cameraOn, canSwitchView: cameraOn, cameraPreviewFilter: cameraFilter };
  } catch (reason) {
    void handle.abort();
    throw reason;
  }
}
