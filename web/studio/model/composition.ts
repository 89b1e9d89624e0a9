// Where each part of an output frame goes, in output pixels: the one set of
// numbers the export's drawing (on the page and on the host) and the
// preview (scaled to its size) all follow, so what the preview shows is what
// the exported file holds.
import { clipTimeToSeek } from "./overlays";
import { effectFilter, effectLook } from "./effects";
import type {
  AdjustSettings,
  EffectsSettings,
  FrameFit,
  MediaLayer,
  Segment,
  TransformSettings,
  TransitionSettings,
} from "./types";

export interface Size {
  readonly width: number;
  readonly height: number;
}

export interface Rect {
  readonly x: number;
  readonly y: number;
  readonly width: number;
  readonly height: number;
}

// The posX/posY offsets are pixels of this reference frame, whatever the output size.
const REFERENCE_WIDTH = 1920;
const REFERENCE_HEIGHT = 1080;
// The blurred backdrop is drawn a little larger so its soft edges stay outside the frame.
const BACKDROP_OVERSCAN = 1.08;
// Media layers fit a square box of this share of the frame's shorter side.
const MEDIA_BOX_SHARE = 0.45;
const UNKNOWN_MEDIA_SIZE: Size = { width: 320, height: 180 };
const MIN_TRANSITION_SECONDS = 0.05;

/** The element's size, or the canvas's when the element does not know it yet. */
export function knownSize(source: Size, canvas: Size): Size {
  return source.width > 0 && source.height > 0 ? source : canvas;
}

function centred(centerX: number, centerY: number, width: number, height: number): Rect {
  return { x: centerX - width / 2, y: centerY - height / 2, width, height };
}

/** The source frame scaled to cover the canvas, centred, for the blurred background. */
export function backdropRect(canvas: Size, source: Size): Rect {
  const scale = Math.max(canvas.width / source.width, canvas.height / source.height) * BACKDROP_OVERSCAN;
  return centred(canvas.width / 2, canvas.height / 2, source.width * scale, source.height * scale);
}

export function cropRect(adjust: AdjustSettings, canvas: Size): Rect {
  const x = (adjust.cropLeft / 100) * canvas.width;
  const y = (adjust.cropTop / 100) * canvas.height;
  const width = Math.max(1, canvas.width - (adjust.cropRight / 100) * canvas.width - x);
  const height = Math.max(1, canvas.height - (adjust.cropBottom / 100) * canvas.height - y);
  return { x, y, width, height };
}

export interface PicturePlacement {
  readonly centerX: number;
  readonly centerY: number;
  readonly scale: number;
  readonly rotationRadians: number;
}

/**
 * The picture is scaled to the crop's size but stays centred on the canvas (plus
 * the user's offset), as the preview shows it: an uneven crop hides a side
 * rather than moving the picture.
 */
export function picturePlacement(
  transform: TransformSettings,
  frameFit: FrameFit,
  crop: Rect,
  canvas: Size,
  source: Size,
): PicturePlacement {
  const byWidth = crop.width / source.width;
  const byHeight = crop.height / source.height;
  const fitScale = frameFit === "fill" ? Math.max(byWidth, byHeight) : Math.min(byWidth, byHeight);
  return {
    centerX: canvas.width / 2 + (transform.posX * canvas.width) / REFERENCE_WIDTH,
    centerY: canvas.height / 2 + (transform.posY * canvas.height) / REFERENCE_HEIGHT,
    scale: fitScale * (transform.scale / 100),
    rotationRadians: (transform.rotation * Math.PI) / 180,
  };
}

/** The picture's box before its rotation (which turns it about the box's centre). */
export function pictureRect(placement: PicturePlacement, source: Size): Rect {
  return centred(placement.centerX, placement.centerY, source.width * placement.scale, source.height * placement.scale);
}

export function mediaLayerRect(layer: Pick<MediaLayer, "x" | "y" | "scale">, canvas: Size, natural: Size): Rect {
  const size = natural.width > 0 && natural.height > 0 ? natural : UNKNOWN_MEDIA_SIZE;
  const box = Math.min(canvas.width, canvas.height) * MEDIA_BOX_SHARE;
  const scale = Math.min(box / size.width, box / size.height) * (layer.scale / 100);
  const anchorX = (layer.x / 100) * canvas.width;
  const anchorY = (layer.y / 100) * canvas.height;
  return centred(anchorX, anchorY, size.width * scale, size.height * scale);
}

/**
 * The picture's opacity in segment `index` at source time t: it dips to the
 * background at each boundary between segments, never at the edit's own start or end.
 */
export function transitionAlpha(
  transition: TransitionSettings,
  segments: readonly Segment[],
  index: number,
  t: number,
): number {
  if (transition.type === "none") return 1;
  const segment = segments[index];
  if (!segment) return 1;
  const window = Math.max(MIN_TRANSITION_SECONDS, transition.duration);
  const fadeIn = index > 0 ? Math.min(1, (t - segment.start) / window) : 1;
  const fadeOut = index < segments.length - 1 ? Math.min(1, (segment.end - t) / window) : 1;
  return Math.max(0, Math.min(fadeIn, fadeOut));
}

/** Where a layer clip should be at source time t, or null when it is close enough. */
export function layerClipTarget(layerStart: number, t: number, clipTime: number): number | null {
  // Tighter than the preview's: an exported frame is drawn once and kept.
  return clipTimeToSeek(layerStart, t, clipTime, 0.08);
}

/**
 * The canvas filter for the effect look. A neutral look draws unfiltered: the
 * same picture, but a canvas filter costs a full extra pass per frame in software.
 */
export function pictureFilter(effects: EffectsSettings): string {
  const look = effectLook(effects);
  const neutral =
    look.brightness === 100 && look.contrast === 100 && look.saturation === 100 && look.blur === 0 && !look.grayscale;
  return neutral ? "none" : effectFilter(effects);
}
