// The preview frame's size: the project's aspect ratio, as large as the stage
// allows, and no wider than the frame reads well for that ratio.
import type { AspectRatio } from "../../model/types";

const RATIO: Record<AspectRatio, number> = { "16:9": 16 / 9, "9:16": 9 / 16, "1:1": 1 };
const MAX_WIDTH: Record<AspectRatio, number> = { "16:9": 950, "9:16": 420, "1:1": 720 };

export interface Size {
  readonly width: number;
  readonly height: number;
}

export function fitFrame(stage: Size, aspectRatio: AspectRatio): Size {
  const ratio = RATIO[aspectRatio];
  const width = Math.max(0, Math.min(stage.width, stage.height * ratio, MAX_WIDTH[aspectRatio]));
  return { width, height: width / ratio };
}
