// The preview's styling of the frame, from the composition model's numbers:
// everything on the stage is laid out in output pixels and the stage as a
// whole is scaled to the preview's size.
import type { CSSProperties } from "react";
import type { Rect, Size } from "../../model/composition";
import type { AdjustSettings } from "../../model/types";

// What the export paints under the picture when no background is chosen.
const EMPTY_BACKGROUND = "#050608";

/** Absolute placement of a box given in output pixels. */
export function rectStyle(rect: Rect): CSSProperties {
  return { left: rect.x, top: rect.y, width: rect.width, height: rect.height };
}

/** The factor from output pixels to the preview's pixels; 0 until the preview has a size. */
export function stageScale(preview: Size, output: Size): number {
  return preview.width > 0 && output.width > 0 ? preview.width / output.width : 0;
}

/** The crop as a clip path, or none when nothing is cropped (so the box is never clipped needlessly). */
export function cropClipPath({ cropTop, cropRight, cropBottom, cropLeft }: AdjustSettings): string | undefined {
  if (cropTop === 0 && cropRight === 0 && cropBottom === 0 && cropLeft === 0) return undefined;
  return `inset(${cropTop}% ${cropRight}% ${cropBottom}% ${cropLeft}%)`;
}

/** The frame's own colour: the chosen one for a solid background, the export's near-black otherwise. */
export function frameBackground({ backgroundType, backgroundColor }: AdjustSettings): string {
  return backgroundType === "solid" ? backgroundColor : EMPTY_BACKGROUND;
}
