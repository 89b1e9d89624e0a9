// Plays the edit on the editor's own video element and records it as WebM.
// Browser facilities come in through `RenderEnvironment` so tests can fake them.
import { editedDuration } from "../model/timeline";
import type { StudioProject } from "../model/types";
import type { StoredMedia } from "../persistence/media";
import { drawFrame } from "./drawFrame";
import { startDrawLoop, supportsFrameCallbacks, type DrawLoop, type DrawLoopClock } from "./drawLoop";
import { resolvePreset } from "./exportPresets";
import type { LayerMedia } from "./layerMedia";
import { baseGain, containerType, exportSpeed, fadeGain, pickMimeType, planRender } from "./renderPlan";
import { editedPosition, exportProgress, reachedSegmentEnd, worthReporting } from "./sequencing";

export type ExportErrorCode = "noSegments" | "canvasUnavailable" | "captureStreamUnavailable" | "recorderError";
export const METADATA_FAILED = "Video metadata failed to load";

export type ExportRequest = Pick<
  StudioProject,
  | "segments"
  | "volume"
  | "muted"
  | "effects"
  | "transform"
  | "transition"
  | "adjust"
  | "audio"
  | "textLayers"
  | "elementLayers"
  | "annotationLayers"
  | "captions"
  | "mediaLayers"
> & {
  readonly storedMedia: readonly StoredMedia[];
  readonly preset: string;
  readonly onProgress: (progress: number) => void;
};

/** The source element with the capture and frame facilities Chromium adds to it. */
export type ExportVideo = HTMLVideoElement & { captureStream?: () => MediaStream };

export interface RenderEnvironment extends DrawLoopClock {
  readonly createCanvas: (width: number, height: number) => HTMLCanvasElement;
  readonly createRecorder: (stream: MediaStream, options: MediaRecorderOptions) => MediaRecorder;
  readonly isTypeSupported: (mimeType: string) => boolean;
  readonly loadLayerMedia: (
    records: readonly StoredMedia[],
    layers: StudioProject["mediaLayers"],
  ) => Promise<LayerMedia>;
}

const HAVE_METADATA = 1;
const RECORDER_TIME_SLICE_MS = 1000;

function waitForMetadata(video: HTMLVideoElement): Promise<void> {
  if (video.readyState >= HAVE_METADATA) return Promise.resolve();
  return new Promise((resolve, reject) => {
    const done = () => {
      video.removeEventListener("loadedmetadata", onMetadata);
      video.removeEventListener("error", onError);
    };
    const onMetadata = () => {
      done();
      resolve();
    };
    const onError = () => {
      done();
      reject(new Error(METADATA_FAILED));
    };
    video.addEventListener("loadedmetadata", onMetadata);
    video.addEventListener("error", onError);
  });
}

function seekTo(video: HTMLVideoElement, time: number): Promise<void> {
  return new Promise((resolve) => {
    video.addEventListener("seeked", () => resolve(), { once: true });
    video.currentTime = time;
  });
}

export async function renderExport(
  video: ExportVideo,
  request: ExportRequest,
  environment: RenderEnvironment,
): Promise<Blob> {
  const { segments } = request;
  if (segments.length === 0) throw new Error("noSegments");
  await waitForMetadata(video);
  const media = await environment.loadLayerMedia(request.storedMedia, request.mediaLayers);
  try {
    return await record(video, request, environment, media);
  } finally {
    media.release();
  }
}

function record(
  video: ExportVideo,
  request: ExportRequest,
  environment: RenderEnvironment,
  media: LayerMedia,
): Promise<Blob> {
  const { segments } = request;
  const preset = resolvePreset(request.preset, request.transform);
  const speed = exportSpeed(request.transform);
  const total = editedDuration(segments);
  const plan = planRender(preset, request, { width: video.videoWidth, height: video.videoHeight }, total);
  const mimeType = pickMimeType(plan.mimeCandidates, environment.isTypeSupported);
  if (typeof video.captureStream !== "function") throw new Error("captureStreamUnavailable");

  let context: CanvasRenderingContext2D | null = null;
  let canvasTrack: CanvasCaptureMediaStreamTrack | null = null;
  const frameCallbacks = supportsFrameCallbacks(video);
  let stream: MediaStream;
  if (plan.canvasPath) {
    const canvas = environment.createCanvas(preset.width, preset.height);
    context = canvas.getContext("2d", { alpha: false });
    if (!context) throw new Error("canvasUnavailable");
    // With frame callbacks the canvas sends a frame only when asked: exactly one per source frame.
    stream = canvas.captureStream(frameCallbacks ? 0 : plan.frameRate);
    canvasTrack = (stream.getVideoTracks()[0] as CanvasCaptureMediaStreamTrack | undefined) ?? null;
    for (const track of video.captureStream().getAudioTracks()) stream.addTrack(track);
  } else {
    stream = video.captureStream();
  }
  if (request.muted) for (const track of stream.getAudioTracks()) stream.removeTrack(track);

  const frameProject = { ...request, transform: preset.transform };
  const gain = baseGain(request);
  const volumeAt = (position: number) =>
    request.muted ? 0 : fadeGain(position, total, gain, request.audio.fadeIn, request.audio.fadeOut);

  return new Promise<Blob>((resolve, reject) => {
    const chunks: Blob[] = [];
    const recorder = environment.createRecorder(stream, { mimeType, videoBitsPerSecond: preset.videoBitsPerSecond });
    let finished = false;
    let drawLoop: DrawLoop | null = null;
    let stopSegment: (() => void) | null = null;
    let lastProgress = 0;

    const draw = (time: number, index: number) => {
      if (!context) return;
      drawFrame(context, frameProject, video, media, time, index);
      canvasTrack?.requestFrame?.();
    };

    const stopDrawing = () => {
      drawLoop?.stop();
      drawLoop = null;
      stopSegment?.();
      stopSegment = null;
    };

    const fail = (error: unknown) => {
      if (finished) return;
      finished = true;
      stopDrawing();
      video.pause();
      recorder.onstop = null;
      if (recorder.state !== "inactive") recorder.stop();
      reject(error instanceof Error ? error : new Error(String(error)));
    };

    recorder.ondataavailable = (event) => {
      if (event.data.size > 0) chunks.push(event.data);
    };
    recorder.onerror = () => fail(new Error("recorderError"));
    recorder.onstop = () => {
      finished = true;
      stopDrawing();
      video.pause();
      request.onProgress(1);
      resolve(new Blob(chunks, { type: containerType(mimeType) }));
    };

    const playSegment = async (index: number, done: number): Promise<void> => {
      if (finished) return;
      if (index >= segments.length) {
        finished = true;
        stopDrawing();
        video.pause();
        recorder.stop();
        return;
      }
      const segment = segments[index];
      video.playbackRate = speed;
      video.volume = volumeAt(done);
      await seekTo(video, segment.start);
      if (finished) return;
      // Started only once the first segment is in place, so the output does not
      // open on whatever frame the preview was showing before the seek.
      if (recorder.state === "inactive") recorder.start(RECORDER_TIME_SLICE_MS);

      let advanced = false;
      const check = () => {
        if (advanced || finished) return;
        const time = video.currentTime;
        const position = editedPosition(done, segment, time);
        if (!request.muted) video.volume = volumeAt(position);
        const progress = exportProgress(position, total);
        if (worthReporting(lastProgress, progress)) {
          lastProgress = progress;
          request.onProgress(progress);
        }
        if (reachedSegmentEnd(segment, time) || video.ended) {
          advanced = true;
          stopDrawing();
          void playSegment(index + 1, done + (segment.end - segment.start));
        }
      };
      // Time updates come only a few times a second; checking on every animation
      // frame as well keeps the cut within a frame of the segment's end.
      let watchHandle = environment.requestAnimationFrame(function watch() {
        check();
        if (!advanced && !finished) watchHandle = environment.requestAnimationFrame(watch);
      });
      video.addEventListener("timeupdate", check);
      video.addEventListener("ended", check);
      stopSegment = () => {
        environment.cancelAnimationFrame(watchHandle);
        video.removeEventListener("timeupdate", check);
        video.removeEventListener("ended", check);
      };
      if (plan.canvasPath) {
        drawLoop = startDrawLoop(
          video,
          plan.frameRate,
          environment,
          () => !finished,
          (time) => draw(time, index),
        );
      }
      try {
        await video.play();
      } catch (error) {
        fail(error);
      }
    };

    void playSegment(0, 0);
  });
}
