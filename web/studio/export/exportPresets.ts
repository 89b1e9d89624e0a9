// The export's choices of output: size, bitrate, and whether the picture must be
// redrawn on a canvas even when the edit changed nothing visual.
import { FRAME_SIZE } from "../model/defaults";
import type { AspectRatio, TransformSettings } from "../model/types";

export type ExportPresetKey = "1080p" | "720p" | "vertical" | "social";

export const DEFAULT_EXPORT_PRESET: ExportPresetKey = "1080p";

export interface ExportPresetChoice {
  readonly key: ExportPresetKey;
  readonly labelKey: string;
  readonly hintKey: string;
  /** Shows the note that a landscape clip is only cropped or letterboxed. */
  readonly vertical: boolean;
}

/** In the order the dialog lists them. */
export const EXPORT_PRESETS: readonly ExportPresetChoice[] = [
  { key: "1080p", labelKey: "studioExportPreset1080p", hintKey: "studioExportPreset1080pHint", vertical: false },
  { key: "720p", labelKey: "studioExportPreset720p", hintKey: "studioExportPreset720pHint", vertical: false },
  {
    key: "vertical",
    labelKey: "studioExportPresetVertical",
    hintKey: "studioExportPresetVerticalHint",
    vertical: true,
  },
  { key: "social", labelKey: "studioExportPresetSocial", hintKey: "studioExportPresetSocialHint", vertical: true },
];

export interface ResolvedPreset {
  readonly key: ExportPresetKey;
  readonly width: number;
  readonly height: number;
  readonly transform: TransformSettings;
  readonly videoBitsPerSecond: number;
  readonly forceCanvas: boolean;
}

const SIZE_720P: Record<AspectRatio, { width: number; height: number }> = {
  "16:9": { width: 1280, height: 720 },
  "9:16": { width: 720, height: 1280 },
  "1:1": { width: 720, height: 720 },
};

export function presetChoice(key: string): ExportPresetChoice {
  return EXPORT_PRESETS.find((choice) => choice.key === key) ?? EXPORT_PRESETS[0];
}

/** Unknown keys fall back to 1080p, so a stale stored choice still exports. */
export function resolvePreset(key: string, transform: TransformSettings): ResolvedPreset {
  const known = presetChoice(key).key;
  if (known === "720p") {
    return {
      key: known,
      ...SIZE_720P[transform.aspectRatio],
      transform,
      videoBitsPerSecond: 4_000_000,
      // A 16:9 edit at 720p may pass the source through untouched; other shapes need the canvas.
      forceCanvas: transform.aspectRatio !== "16:9",
    };
  }
  if (known === "vertical" || known === "social") {
    return {
      key: known,
      width: 1080,
      height: 1920,
      transform: { ...transform, aspectRatio: "9:16" },
      videoBitsPerSecond: 6_000_000,
      forceCanvas: true,
    };
  }
  return {
    key: known,
    ...FRAME_SIZE[transform.aspectRatio],
    transform,
    videoBitsPerSecond: 8_000_000,
    forceCanvas: false,
  };
}
