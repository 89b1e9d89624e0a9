// The waveform lane's bars: one per peak across the lane, bright where the
// audio is kept and faint where it has been cut.
import { segmentAt } from "../../model/timeline";
import type { Segment } from "../../model/types";

export const KEPT_OPACITY = 0.85;
export const CUT_OPACITY = 0.28;
// Leaves a sliver above and below the loudest bar.
const VERTICAL_MARGIN_PX = 4;
const BAR_SHARE = 0.62;
const MAX_CORNER_RADIUS = 1.25;

export interface WaveformBar {
  readonly x: number;
  readonly y: number;
  readonly width: number;
  readonly height: number;
  readonly radius: number;
  readonly opacity: number;
}

/** Bars in lane pixels; none without peaks or while the duration is unknown. */
export function waveformBars(
  peaks: readonly number[],
  segments: readonly Segment[],
  duration: number,
  laneWidth: number,
  laneHeight: number,
): WaveformBar[] {
  if (peaks.length === 0 || duration <= 0) return [];
  const column = laneWidth / peaks.length;
  const width = Math.max(BAR_SHARE * column, 1);
  return peaks.map((peak, k) => {
    const height = Math.max(peak * (laneHeight - VERTICAL_MARGIN_PX), 1);
    const time = (k / peaks.length) * duration;
    return {
      x: k * column,
      y: (laneHeight - height) / 2,
      width,
      height,
      radius: Math.min(width / 2, MAX_CORNER_RADIUS),
      opacity: segmentAt(segments, time) ? KEPT_OPACITY : CUT_OPACITY,
    };
  });
}
