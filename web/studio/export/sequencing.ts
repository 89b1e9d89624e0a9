// How the export walks the segments: where it is on the edit, when a segment is
// finished, and which progress values are worth reporting.
import type { Segment } from "../model/types";

// The element reports time in coarse steps; stopping this close to the end
// keeps the first frames after a cut out of the output.
export const SEGMENT_END_SLACK = 0.04;
// Progress moves the bar in half-percent steps; finer reports only cost renders.
const PROGRESS_STEP = 0.005;

export function editedPosition(done: number, segment: Segment, elementTime: number): number {
  return done + Math.max(0, elementTime - segment.start);
}

export function reachedSegmentEnd(segment: Segment, elementTime: number): boolean {
  return elementTime >= segment.end - SEGMENT_END_SLACK;
}

export function exportProgress(position: number, total: number): number {
  if (total <= 0) return 0;
  return Math.min(1, position / total);
}

/** Whether a new progress value differs enough from the last reported one. */
export function worthReporting(last: number, next: number): boolean {
  return next - last >= PROGRESS_STEP || (next >= 1 && last < 1);
}
