// The decisions made once before an export starts: canvas or direct capture,
// frame rate and codec. Kept apart from the browser so each rule has a table test.
import type {
  AdjustSettings,
  EffectsSettings,
  StudioProject,
  TransformSettings,
  TransitionSettings,
} from "../model/types";
import type { OverlayLists } from "../model/overlayPlacement";
import type { ResolvedPreset } from "./exportPresets";

export const MIN_EXPORT_SPEED = 0.25;
export const MAX_EXPORT_SPEED = 4;

// From five minutes of edit on, or at 720p, the cheaper frame rate and codec keep the render real-time.
const LONG_EDIT_SECONDS = 300;
// Pixels of difference that still count as the same size (odd encoder paddings).
const SIZE_SLACK = 2;

export interface SourceSize {
  readonly width: number;
  readonly height: number;
}

export interface VisualSettings extends OverlayLists {
  readonly transform: TransformSettings;
  readonly adjust: AdjustSettings;
  readonly effects: EffectsSettings;
  readonly transition: TransitionSettings;
}

export function exportSpeed(transform: Pick<TransformSettings, "speed">): number {
  const speed = transform.speed || 1;
  return Math.min(MAX_EXPORT_SPEED, Math.max(MIN_EXPORT_SPEED, speed));
}

/** Frame fit and speed alone leave the picture as the source has it. */
export function hasVisualEdits({ transform, adjust, effects, transition, ...overlays }: VisualSettings): boolean {
  return (
    transform.scale !== 100 ||
    transform.posX !== 0 ||
    transform.posY !== 0 ||
    transform.rotation !== 0 ||
    transform.aspectRatio !== "16:9" ||
    adjust.cropTop > 0 ||
    adjust.cropBottom > 0 ||
    adjust.cropLeft > 0 ||
    adjust.cropRight > 0 ||
    adjust.backgroundType !== "none" ||
    effects.preset !== "none" ||
    effects.brightness !== 100 ||
    effects.contrast !== 100 ||
    effects.saturation !== 100 ||
    effects.blur > 0 ||
    transition.type !== "none" ||
    overlays.mediaLayers.length > 0 ||
    overlays.textLayers.length > 0 ||
    overlays.elementLayers.length > 0 ||
    overlays.annotationLayers.length > 0 ||
    overlays.captions.length > 0
  );
}

/** A source size of zero means the element does not know it yet: nothing to downscale then. */
export function needsDownscale(source: SourceSize, output: SourceSize): boolean {
  if (source.width <= 0 || source.height <= 0) return false;
  return source.width > output.width + SIZE_SLACK || source.height > output.height + SIZE_SLACK;
}

export interface RenderPlan {
  readonly canvasPath: boolean;
  readonly frameRate: number;
  readonly mimeCandidates: readonly string[];
}

const PREFER_VP9 = [
  "video/webm;codecs=vp9,opus",
  "video/webm;codecs=vp8,opus",
  "video/webm;codecs=vp9",
  "video/webm;codecs=vp8",
  "video/webm",
];
const PREFER_VP8 = [
  "video/webm;codecs=vp8,opus",
  "video/webm;codecs=vp9,opus",
  "video/webm;codecs=vp8",
  "video/webm;codecs=vp9",
  "video/webm",
];

export function planRender(
  preset: ResolvedPreset,
  visual: Omit<VisualSettings, "transform">,
  source: SourceSize,
  editedSeconds: number,
): RenderPlan {
  const canvasPath =
    preset.forceCanvas || hasVisualEdits({ ...visual, transform: preset.transform }) || needsDownscale(source, preset);
  const lighter = canvasPath && (preset.key === "720p" || editedSeconds >= LONG_EDIT_SECONDS);
  return {
    canvasPath,
    frameRate: lighter ? 24 : 30,
    mimeCandidates: lighter ? PREFER_VP8 : PREFER_VP9,
  };
}

export function pickMimeType(candidates: readonly string[], isSupported: (mimeType: string) => boolean): string {
  return candidates.find((candidate) => isSupported(candidate)) ?? "video/webm";
}

/** The blob's type: the container without its codec list. */
export function containerType(mimeType: string): string {
  return mimeType.split(";")[0];
}

export type AudioPlan = Pick<StudioProject, "volume" | "muted" | "audio">;

/** Normalising lifts quiet edits a little; the element cannot go above full volume anyway. */
export function baseGain({ volume, audio }: Pick<AudioPlan, "volume" | "audio">): number {
  return audio.normalize ? Math.min(1, volume * 1.15) : volume;
}

/**
 * Gain at edited position p (source seconds) of an edit E seconds long. Positions
 * are on the source axis, so at speed s the fades last fadeIn ÷ s of output.
 */
export function fadeGain(p: number, total: number, gain: number, fadeIn: number, fadeOut: number): number {
  let value = gain;
  if (fadeIn > 0 && p < fadeIn) value *= p / fadeIn;
  if (fadeOut > 0 && total - p < fadeOut) value *= Math.max(0, (total - p) / fadeOut);
  return Math.min(1, Math.max(0, value));
}

/** The codecs of the preferred container types, in their order. */
export function codecPreference(mimeCandidates: readonly string[]): ("vp9" | "vp8")[] {
  const codecs: ("vp9" | "vp8")[] = [];
  for (const candidate of mimeCandidates) {
    for (const codec of ["vp9", "vp8"] as const)
      if (candidate.includes(codec) && !codecs.includes(codec)) codecs.push(codec);
  }
  return codecs;
}

/**
 * The output size: the preset's on the canvas path; the source's own (made
 * even, as the encoders need) when the edit leaves the picture as it is.
 */
export function outputSize(plan: RenderPlan, preset: ResolvedPreset, source: SourceSize): SourceSize {
  if (plan.canvasPath || source.width <= 0 || source.height <= 0) return { width: preset.width, height: preset.height };
  const even = (side: number) => Math.max(2, Math.round(side / 2) * 2);
  return { width: even(source.width), height: even(source.height) };
}
