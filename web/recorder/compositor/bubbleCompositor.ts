// Paints the recorded picture of a screen recording with the webcam: the
// display, the presenter bubble in its corner, or the camera filling the frame,
// blending between the two layouts.
import type { BubblePosition, BubbleShape, BubbleStyle } from "../preferences/preferences";
import { normalizeBubbleSize } from "../preferences/preferences";
import { RecorderFailure } from "../sources/failure";
import { drawCameraBubble, drawMirroredCover, drawPlaceholderBubble, withFilter } from "./bubbleDrawing";
import {
  hasCurrentFrame,
  requestCanvasFrame,
  resumeIfPaused,
  TIMER_PERIOD_MS,
  type CompositorHandle,
} from "./compositorHandle";
import { fadeStep, INITIAL_FADE, requestLayout, shownLayout, type CompositorLayout } from "./crossFade";
import { computeBubblePlacement } from "./geometry";

export type BubbleCompositorConfig = {
  screenSource: HTMLVideoElement;
  screenTrack: MediaStreamTrack;
  cameraSource: HTMLVideoElement | null;
  width: number;
  height: number;
  bubblePosition: BubblePosition;
  bubbleStyle: BubbleStyle;
  bubbleShape: BubbleShape;
  cameraLowLightFilter: string | null;
  bubbleSize: number;
  showBubbleOnScreen: boolean;
};

type DisplayFrame = CanvasImageSource & { close(): void };

type TrackProcessorConstructor = new (init: { track: MediaStreamTrack }) => {
  readable: ReadableStream<DisplayFrame>;
};

/** The webview's per-frame reader for video tracks, where it has one. */
function trackProcessorConstructor(): TrackProcessorConstructor | undefined {
  return (globalThis as { MediaStreamTrackProcessor?: TrackProcessorConstructor }).MediaStreamTrackProcessor;
}

export function startBubbleCompositor(
  canvas: HTMLCanvasElement,
  initialConfig: BubbleCompositorConfig,
  canvasTrack: MediaStreamTrack | null,
  clock: () => number = () => performance.now(),
): CompositorHandle {
  const context = canvas.getContext("2d", { alpha: false });
  if (!context) throw new RecorderFailure("overlayFailed", "no 2D context for the bubble compositor");
  const config = { ...initialConfig };
  let fade = INITIAL_FADE;
  let stopped = false;
  let timer: ReturnType<typeof setInterval> | undefined;
  let reader: ReadableStreamDefaultReader<DisplayFrame> | undefined;

  function withCameraFilter(draw: () => void): void {
    withFilter(context!, config.cameraLowLightFilter, draw);
  }

  function paintWebcam(): void {
    const camera = config.cameraSource;
    // Without a camera picture the canvas keeps its last picture.
    if (!hasCurrentFrame(camera)) return;
    withCameraFilter(() => drawMirroredCover(context!, camera, config.width, config.height));
  }

  function paintScreen(frame: DisplayFrame | null): void {
    const picture: CanvasImageSource | null =
      frame ?? (hasCurrentFrame(config.screenSource) ? config.screenSource : null);
    if (!picture) return;
    try {
      context!.drawImage(picture, 0, 0, config.width, config.height);
    } catch {
      return;
    }
    if (!config.showBubbleOnScreen) return;
    const placement = computeBubblePlacement(config.width, config.height, config.bubblePosition, config.bubbleSize);
    const box = { x: placement.x, y: placement.y, side: placement.bubbleSize };
    const camera = config.cameraSource;
    if (hasCurrentFrame(camera)) {
      withCameraFilter(() => drawCameraBubble(context!, camera, box, config.bubbleShape, config.bubbleStyle));
    } else {
      drawPlaceholderBubble(context!, box, config.bubbleShape, config.bubbleStyle);
    }
  }

  function compositeFrame(layout: CompositorLayout, frame: DisplayFrame | null): void {
    context!.imageSmoothingEnabled = true;
    context!.imageSmoothingQuality = "high";
    if (layout === "webcam") paintWebcam();
    else paintScreen(frame);
  }

  function composite(frame: DisplayFrame | null): void {
    const step = fadeStep(fade, clock());
    fade = step.state;
    for (const pass of step.passes) {
      context!.globalAlpha = pass.alpha;
      compositeFrame(pass.layout, frame);
    }
    context!.globalAlpha = 1;
    requestCanvasFrame(canvasTrack);
  }

  let lastDisplayFrameAt = Number.NEGATIVE_INFINITY;

  // The timer keeps at least 30 pictures a second going into the recording.
  // With the per-frame reader the display drives the canvas, but a display
  // that does not change delivers almost no frames (X11 capture sends frames
  // on damage), and the camera bubble or the camera layout would freeze with
  // it; the timer paints from the elements whenever the reader has gone quiet
  // for a frame period. Without a reader, or after it ended, it paints alone.
  function tick(): void {
    resumeIfPaused(config.screenSource);
    resumeIfPaused(config.cameraSource);
    if (clock() - lastDisplayFrameAt < TIMER_PERIOD_MS) return;
    composite(null);
  }

  async function readDisplayFrames(Processor: TrackProcessorConstructor): Promise<void> {
    try {
      reader = new Processor({ track: config.screenTrack }).readable.getReader();
      for (;;) {
        const { value: frame, done } = await reader.read();
        if (done || stopped) {
          frame?.close();
          break;
        }
        try {
          composite(frame);
          lastDisplayFrameAt = clock();
        } finally {
          frame.close();
        }
      }
    } catch {
      // The timer goes on alone.
    }
    // The display may end (the user stopped sharing) while the camera goes on.
    lastDisplayFrameAt = Number.NEGATIVE_INFINITY;
  }

  const Processor = trackProcessorConstructor();
  if (Processor) void readDisplayFrames(Processor);
  tick();
  timer = setInterval(tick, TIMER_PERIOD_MS);

  return {
    stop() {
      stopped = true;
      clearInterval(timer);
      timer = undefined;
      reader?.cancel().catch(() => undefined);
      reader = undefined;
    },
    setLayout(layout) {
      fade = requestLayout(fade, layout, clock());
    },
    getLayout: () => shownLayout(fade),
    setBubbleSize(size) {
      config.bubbleSize = normalizeBubbleSize(size);
    },
    setShowBubble(show) {
      config.showBubbleOnScreen = show;
    },
  };
}
