// Turns the host's stream of JPEG frames into a media stream: each frame is
// painted into a canvas that the webview captures like a camera.
import { invokeHost } from "../../platform/host";
import { shellBridge } from "../../platform/bridge";
import { CAPTURE_FRAME_EVENT, type CaptureFrame } from "./captureSources";
import { RecorderFailure } from "./failure";
import { createLatestFrameDecoder, type DecodeJpeg } from "./latestFrameDecoder";

export const NATIVE_FIRST_FRAME_TIMEOUT_MS = 8_000;
const NATIVE_CANVAS_FRAME_RATE = 30;
const INITIAL_WIDTH = 1280;
const INITIAL_HEIGHT = 720;

export type NativeCaptureHandle = {
  /** One video track, no audio. */
  stream: MediaStream;
  stop(): Promise<void>;
};

type Listen = (event: string, handler: (payload: CaptureFrame) => void) => () => void;

function listenToHost(event: string, handler: (payload: CaptureFrame) => void): () => void {
  return shellBridge()?.listen<CaptureFrame>(event, handler) ?? (() => undefined);
}

export async function startNativeCaptureStream(
  sourceId: string,
  {
    listen = listenToHost as Listen,
    createCanvas = () => document.createElement("canvas"),
    decode = undefined as DecodeJpeg | undefined,
  } = {},
): Promise<NativeCaptureHandle> {
  const canvas = createCanvas();
  canvas.width = INITIAL_WIDTH;
  canvas.height = INITIAL_HEIGHT;
  const context = canvas.getContext("2d", { alpha: false });
  if (!context) throw new RecorderFailure("overlayFailed", "no 2D context for native capture");
  const stream = canvas.captureStream(NATIVE_CANVAS_FRAME_RATE);
  // Newest frame wins: under load frames are dropped, never queued.
  const decoder = createLatestFrameDecoder(({ image, width, height }) => {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    context.drawImage(image, 0, 0, canvas.width, canvas.height);
  }, decode);
  let stopped = false;
  let firstFrameTimer: ReturnType<typeof setTimeout> | undefined;
  let unlisten: () => void = () => undefined;

  const firstFrame = new Promise<void>((resolve, reject) => {
    firstFrameTimer = setTimeout(
      () => reject(new RecorderFailure("videoSourceFailed", "no native frame arrived")),
      NATIVE_FIRST_FRAME_TIMEOUT_MS,
    );
    unlisten = listen(CAPTURE_FRAME_EVENT, (frame) => {
      if (stopped) return;
      decoder.push(frame);
      clearTimeout(firstFrameTimer);
      resolve();
    });
  });
  // Awaited below; this only keeps a timeout during a slow host start from
  // being reported as unhandled before the wait reaches it.
  firstFrame.catch(() => undefined);

  const stop = async () => {
    stopped = true;
    decoder.stop();
    unlisten();
    await invokeHost("stop_native_capture").catch(() => undefined);
    stream.getTracks().forEach((track) => track.stop());
  };

  try {
    await invokeHost("start_native_capture", { sourceId });
    await firstFrame;
  } catch (reason) {
    clearTimeout(firstFrameTimer);
    await stop();
    throw reason;
  }
  return { stream, stop };
}
