// Opens a recording's sources and builds the video track that is encoded: the
// display or camera track itself, or a canvas stage painting them.
import { startBubbleCompositor } from "../compositor/bubbleCompositor";
import { startFilterCompositor } from "../compositor/filterCompositor";
import { compositeCanvasSize, videoSourceSize } from "../compositor/geometry";
import { acquireCameraStream } from "../sources/camera";
import { setVideoContentHint } from "../sources/contentHint";
import { acquireDisplayStream } from "../sources/displayStream";
import { RecorderFailure } from "../sources/failure";
import { boostLowLight, LOW_LIGHT_FILTER } from "../sources/lowLight";
import { acquireMicrophoneStream } from "../sources/microphone";
import { startNativeCaptureStream } from "../sources/nativeCapture";
import { attachStreamToVideo } from "../sources/videoElement";
import type { RecorderPlatform } from "./platform";
import type { RecordingResources } from "./recordingResources";
import type { RecordingRequest } from "./types";
import type { RecordingErrorCode } from "../recordingErrors";

export type PreparedRecording = {
  primaryStream: MediaStream;
  primaryVideo: HTMLVideoElement;
  /** The track the recorder encodes. */
  videoTrack: MediaStreamTrack;
  /** System audio first, then the microphone. */
  audioTracks: MediaStreamTrack[];
  displayStream: MediaStream;
  cameraOn: boolean;
  canSwitchView: boolean;
  cameraPreviewFilter: string | null;
};

export type PrepareHooks = {
  /** A source failed without ending the start. */
  notice(code: RecordingErrorCode): void;
  /** The bubble rule's value at the moment the compositor is created. */
  showBubbleOnScreen(cameraOn: boolean): boolean;
  hiddenVideo: HTMLVideoElement | null;
};

/**
 * The camera of a screen recording, playing in an element of its own; none
 * when it was not asked for or could not be opened (a notice says so).
 */
export async function openCameraVideo(
  request: RecordingRequest,
  platform: RecorderPlatform,
  resources: RecordingResources,
  hooks: Pick<PrepareHooks, "notice">,
): Promise<HTMLVideoElement | null> {
  if (!request.cam) return null;
  try {
    const camera = resources.addStream(
      await acquireCameraStream(request.quality, platform.mediaDevices, request.cameraDeviceId),
    );
    resources.cameraStream = camera;
    const cameraVideo = resources.addVideo(platform.createVideoElement());
    // A camera slow to deliver its first picture still takes part; the
    // bubble shows the placeholder until it does.
    await attachStreamToVideo(cameraVideo, camera).catch((reason) => {
      console.warn("Kavio camera gave no picture in time", reason);
    });
    return cameraVideo;
  } catch (reason) {
    console.warn("Kavio camera unavailable", reason);
    hooks.notice("camDenied");
    return null;
  }
}

function playAnyway(video: HTMLVideoElement, stream: MediaStream): void {
  video.srcObject = stream;
  void Promise.resolve()
    .then(() => video.play())
    .catch(() => undefined);
}

async function openPrimary(
  request: RecordingRequest,
  platform: RecorderPlatform,
  resources: RecordingResources,
): Promise<{ stream: MediaStream; systemAudio: MediaStreamTrack[] }> {
  if (request.source === "webcam") {
    const stream = resources.addStream(
      await acquireCameraStream(request.quality, platform.mediaDevices, request.cameraDeviceId),
    );
    resources.cameraStream = stream;
    return { stream, systemAudio: [] };
  }
  let stream: MediaStream | null = null;
  if (request.nativeSourceId) {
    // A native capture that fails falls back to the system picker without a word.
    try {
      const native = await startNativeCaptureStream(request.nativeSourceId, {
        createCanvas: platform.createCanvas,
      });
      resources.nativeStop = native.stop;
      stream = native.stream;
    } catch (reason) {
      console.warn("Kavio native capture unavailable, using the system picker", reason);
    }
  }
  stream ??= await acquireDisplayStream(
    request.source === "tab" ? "tab" : "screen",
    request.systemAudio,
    platform.mediaDevices,
  );
  resources.addStream(stream);
  return { stream, systemAudio: request.systemAudio ? stream.getAudioTracks() : [] };
}

export async function prepareRecording(
  request: RecordingRequest,
  platform: RecorderPlatform,
  resources: RecordingResources,
  hooks: PrepareHooks,
): Promise<PreparedRecording> {
  const webcamSource = request.source === "webcam";
  const { stream: primaryStream, systemAudio } = await openPrimary(request, platform, resources);
  const primaryTrack = primaryStream.getVideoTracks()[0];
  if (!primaryTrack) throw new RecorderFailure("noDisplayVideo");
  const primaryVideo = resources.addVideo(platform.createVideoElement());
  let displayStream = primaryStream;
  if (webcamSource) {
    await attachStreamToVideo(primaryVideo, primaryStream);
  } else {
    setVideoContentHint(primaryTrack, "text");
    await attachStreamToVideo(primaryVideo, primaryStream).catch(() => playAnyway(primaryVideo, primaryStream));
  }
  const audioTracks = [...systemAudio];
  resources.addFinishStopTracks(systemAudio);

  if (hooks.hiddenVideo) playAnyway(hooks.hiddenVideo, primaryStream);

  if (request.mic) {
    try {
      const microphone = resources.addStream(
        await acquireMicrophoneStream(platform.mediaDevices, request.microphoneDeviceId),
      );
      audioTracks.push(...microphone.getAudioTracks());
      resources.addFinishStopTracks(microphone.getAudioTracks());
    } catch (reason) {
      console.warn("Kavio microphone unavailable", reason);
      hooks.notice("micDenied");
    }
  }

  const cameraVideo = webcamSource ? null : await openCameraVideo(request, platform, resources, hooks);

  const hasCameraPicture = !webcamSource && cameraVideo !== null;
  const compositing = !webcamSource && (request.presenterBubble || hasCameraPicture);
  const cameraOn = cameraVideo !== null || webcamSource;
  let videoTrack = primaryTrack;
  let cameraFilter: string | null = null;

  if (request.lowLight) {
    const cameraTrack = resources.cameraStream?.getVideoTracks()[0];
    if (webcamSource && cameraTrack && !(await boostLowLight(cameraTrack))) {
      const canvas = platform.createCanvas();
      const size = videoSourceSize(primaryVideo, cameraTrack);
      canvas.width = size.width;
      canvas.height = size.height;
      const filtered = resources.addStream(canvas.captureStream(30));
      const filteredTrack = filtered.getVideoTracks()[0];
      if (!filteredTrack) throw new RecorderFailure("overlayFailed", "the low-light canvas gave no track");
      setVideoContentHint(filteredTrack, "detail");
      resources.stage = startFilterCompositor(canvas, primaryVideo, filteredTrack, LOW_LIGHT_FILTER);
      videoTrack = filteredTrack;
      displayStream = filtered;
    } else if (hasCameraPicture && cameraTrack && !(await boostLowLight(cameraTrack))) {
      cameraFilter = LOW_LIGHT_FILTER;
    }
  }

  if (compositing) {
    resources.screenStream = primaryStream;
    const canvas = platform.createCanvas();
    const size = compositeCanvasSize(primaryVideo, primaryTrack, request.quality);
    canvas.width = size.width;
    canvas.height = size.height;
    const composed = resources.addStream(canvas.captureStream(0));
    const composedTrack = composed.getVideoTracks()[0];
    if (!composedTrack) throw new RecorderFailure("overlayFailed", "the compositing canvas gave no track");
    resources.stage = startBubbleCompositor(
      canvas,
      {
        screenSource: primaryVideo,
        screenTrack: primaryTrack,
        cameraSource: cameraVideo,
        width: size.width,
        height: size.height,
        bubblePosition: request.presenterBubblePosition,
        bubbleStyle: request.presenterBubbleStyle,
        bubbleShape: request.presenterBubbleShape,
        bubbleSize: request.presenterBubbleSize,
        cameraLowLightFilter: cameraFilter,
        showBubbleOnScreen: hooks.showBubbleOnScreen(cameraOn),
      },
      composedTrack,
    );
    resources.isBubbleStage = true;
    videoTrack = composedTrack;
  }

  return {
    primaryStream,
    primaryVideo,
    videoTrack,
    audioTracks,
    displayStream,
    cameraOn,
    canSwitchView: hasCameraPicture,
    cameraPreviewFilter: cameraFilter,
  };
}
