// Presenter-bubble geometry shared by the recording canvas, the floating bubble
// window and the recorder page's preview. Pure: numbers in, numbers out.
import {
  DEFAULT_BUBBLE_SIZE,
  MAX_BUBBLE_SIZE,
  MIN_BUBBLE_SIZE,
  normalizeBubbleSize,
  qualityPresetFor,
  type BubblePosition,
  type Quality,
} from "../preferences/preferences";

export type BubblePlacement = { bubbleSize: number; margin: number; x: number; y: number };

export function bubbleMargin(frameWidth: number): number {
  return Math.round(Math.max(24, frameWidth * 0.02));
}

export function computeBubblePlacement(
  frameWidth: number,
  frameHeight: number,
  position: BubblePosition = "bottom-right",
  size: number = DEFAULT_BUBBLE_SIZE,
): BubblePlacement {
  const side = Math.round(Math.min(frameWidth, frameHeight) * normalizeBubbleSize(size));
  const margin = bubbleMargin(frameWidth);
  const right = position === "top-right" || position === "bottom-right";
  const bottom = position === "bottom-left" || position === "bottom-right";
  return {
    bubbleSize: side,
    margin,
    x: right ? frameWidth - side - margin : margin,
    y: bottom ? frameHeight - side - margin : margin,
  };
}

export type HandleCorner = "tl" | "tr" | "bl" | "br";

/** The bubble's corner that faces the frame's centre. */
export function resizeHandleCorner(position: BubblePosition): HandleCorner {
  switch (position) {
    case "bottom-right":
      return "tl";
    case "bottom-left":
      return "tr";
    case "top-right":
      return "bl";
    default:
      return "br";
  }
}

export function resizeHandleClassName(position: BubblePosition): string {
  return `bubble-resize-handle bubble-resize-handle--${resizeHandleCorner(position)}`;
}

/** Pointer travel that covers the whole size range. */
export const DRAG_SPAN_PX = 220;
export const KEYBOARD_SIZE_STEP = 0.03;

/** Pulling the handle towards the frame's centre grows the bubble. */
export function dragResizeBubble(startSize: number, position: BubblePosition, dx: number, dy: number): number {
  const towardsCentre = {
    "bottom-right": -dx - dy,
    "bottom-left": dx - dy,
    "top-right": -dx + dy,
    "top-left": dx + dy,
  }[position];
  return normalizeBubbleSize(startSize + (towardsCentre / DRAG_SPAN_PX) * (MAX_BUBBLE_SIZE - MIN_BUBBLE_SIZE));
}

/** Up and Right step +1, Down and Left −1. */
export function stepBubbleSize(size: number, direction: 1 | -1): number {
  return normalizeBubbleSize(size + direction * KEYBOARD_SIZE_STEP);
}

export const BUBBLE_KEY_DIRECTIONS: Readonly<Record<string, 1 | -1>> = {
  ArrowUp: 1,
  ArrowRight: 1,
  ArrowDown: -1,
  ArrowLeft: -1,
};

export const PREVIEW_BUBBLE_BASE_REM = 3.5;
export const WINDOW_BUBBLE_BASE_REM = 7.5;

/** Side of a bubble element in rem; the default size shows at the base. */
export function bubbleElementSizeRem(size: number, baseRem: number): number {
  return (normalizeBubbleSize(size) / DEFAULT_BUBBLE_SIZE) * baseRem;
}

export function bubbleFrameClassName(shape: string, style: string): string {
  return `bubble-frame bubble-frame--${shape} bubble-frame--${style}`;
}

/** Line width of the bubble's border on a canvas of this width. */
export function bubbleBorderWidth(canvasWidth: number): number {
  return Math.max(1.5, Math.round(0.0015 * canvasWidth));
}

export type Size = { width: number; height: number };

/** Never upscaled, aspect kept, both sides even (encoders want even sides). */
export function compositeSizeFor(source: Size, quality: Quality): Size {
  const scale = Math.min(1, qualityPresetFor(quality).maxCompositeWidth / source.width);
  return {
    width: Math.max(2, Math.round((source.width * scale) / 2) * 2),
    height: Math.max(2, Math.round((source.height * scale) / 2) * 2),
  };
}

const FALLBACK_SOURCE_SIZE: Size = { width: 1920, height: 1080 };

/** The picture's own size: the element's, else the track's settings, else 1920 × 1080. */
export function videoSourceSize(
  video: Pick<HTMLVideoElement, "videoWidth" | "videoHeight"> | null | undefined,
  track: Pick<MediaStreamTrack, "getSettings"> | null | undefined,
): Size {
  if (video && video.videoWidth > 0 && video.videoHeight > 0) {
    return { width: video.videoWidth, height: video.videoHeight };
  }
  const settings = track?.getSettings();
  if (settings?.width && settings?.height) return { width: settings.width, height: settings.height };
  return FALLBACK_SOURCE_SIZE;
}

export function compositeCanvasSize(
  screen: Pick<HTMLVideoElement, "videoWidth" | "videoHeight"> | null | undefined,
  displayTrack: Pick<MediaStreamTrack, "getSettings"> | null | undefined,
  quality: Quality,
): Size {
  return compositeSizeFor(videoSourceSize(screen, displayTrack), quality);
}
