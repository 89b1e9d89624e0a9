import { FRAME_SIZE } from "../../model/defaults";
import type { AspectRatio } from "../../model/types";

/** The output frame of an aspect ratio as the editor labels it, e.g. "1920 × 1080". */
export function frameSizeText(aspectRatio: AspectRatio): string {
  const { width, height } = FRAME_SIZE[aspectRatio];
  return `${width} × ${height}`;
}
