// How the project's framing settings become the preview's page styling. The
// export draws the same settings on a canvas; here the browser does the work.
import type { AdjustSettings, FrameFit, TransformSettings } from "../../model/types";

/** Moves, scales and rotates the whole frame, picture and overlays together. */
export function frameTransform({ posX, posY, scale, rotation }: TransformSettings): string {
  return `translate(${posX}px, ${posY}px) scale(${scale / 100}) rotate(${rotation}deg)`;
}

/** The crop as a clip path, or none when nothing is cropped (so the box is never clipped needlessly). */
export function cropClipPath({ cropTop, cropRight, cropBottom, cropLeft }: AdjustSettings): string | undefined {
  if (cropTop === 0 && cropRight === 0 && cropBottom === 0 && cropLeft === 0) return undefined;
  return `inset(${cropTop}% ${cropRight}% ${cropBottom}% ${cropLeft}%)`;
}

export function pictureFit(frameFit: FrameFit): "contain" | "cover" {
  return frameFit === "fill" ? "cover" : "contain";
}

/** The frame's own colour: the chosen one for a solid background, black otherwise. */
export function frameBackground({ backgroundType, backgroundColor }: AdjustSettings): string {
  return backgroundType === "solid" ? backgroundColor : "#000";
}
