import type {
  AdjustSettings,
  AspectRatio,
  AudioSettings,
  EffectsSettings,
  TransformSettings,
  TransitionSettings,
} from "./types";

/** No segment may be shorter than this many seconds. */
export const MIN_SEGMENT_LENGTH = 0.1;

export const DEFAULT_EFFECTS: EffectsSettings = {
  preset: "none",
  brightness: 100,
  contrast: 100,
  saturation: 100,
  blur: 0,
};

export const DEFAULT_TRANSFORM: TransformSettings = {
  scale: 100,
  posX: 0,
  posY: 0,
  rotation: 0,
  aspectRatio: "16:9",
  speed: 1,
};

export const DEFAULT_TRANSITION: TransitionSettings = { type: "none", duration: 0.35 };

export const DEFAULT_AUDIO: AudioSettings = {
  fadeIn: 0,
  fadeOut: 0,
  normalize: false,
  waveformOnTimeline: false,
  waveformOnVideo: false,
};

export const DEFAULT_ADJUST: AdjustSettings = {
  cropTop: 0,
  cropBottom: 0,
  cropLeft: 0,
  cropRight: 0,
  backgroundType: "none",
  backgroundColor: "#050608",
  backgroundBlur: 12,
  frameFit: "fit",
};

/** Output frame size per aspect ratio, used by the preview's label and the 1080p export. */
export const FRAME_SIZE: Record<AspectRatio, { width: number; height: number }> = {
  "16:9": { width: 1920, height: 1080 },
  "9:16": { width: 1080, height: 1920 },
  "1:1": { width: 1920, height: 1920 },
};

/**
 * Whether a span is below the minimum segment length. Times are decimal
 * fractions in binary floating point (5.1 − 5 is 0.09999…), so a span that
 * is the minimum up to rounding counts as long enough.
 */
export function isBelowMinimumLength(length: number): boolean {
  return length < MIN_SEGMENT_LENGTH - 1e-9;
}
