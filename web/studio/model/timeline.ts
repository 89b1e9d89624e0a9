// Source time is the recording's own axis; edited time is the output's axis,
// the segments played one after another in list order.
import type { Segment } from "./types";

// Seconds a single segment may fall short of either end and still count as the whole recording.
const FULL_LENGTH_TOLERANCE = 0.05;

function lengthOf(segment: Segment): number {
  return segment.end - segment.start;
}

export function editedDuration(segments: readonly Segment[]): number {
  return segments.reduce((sum, segment) => sum + lengthOf(segment), 0);
}

/**
 * The segment at source time t: the first in list order with start ≤ t < end.
 * A segment's end is the next piece's start, so the two pieces of a split
 * never both claim their shared instant. Only where nothing plays on from an
 * end (the end of the edit, the edge of a cut) does that end still belong to
 * the segment it closes, so the playhead parked there stays on the edit.
 */
export function segmentAt(segments: readonly Segment[], t: number): Segment | null {
  return (
    segments.find((segment) => segment.start <= t && t < segment.end) ??
    segments.find((segment) => segment.end === t) ??
    null
  );
}

/** False only for a single segment that still covers the whole recording. */
export function hasEdits(segments: readonly Segment[], duration: number): boolean {
  if (segments.length !== 1) return true;
  const [only] = segments;
  return !(only.start <= FULL_LENGTH_TOLERANCE && only.end >= duration - FULL_LENGTH_TOLERANCE);
}

export function sourceToEditedTime(segments: readonly Segment[], t: number): number {
  const containing = segmentAt(segments, t);
  let before = 0;
  for (const segment of segments) {
    if (containing) {
      if (segment === containing) return before + (t - segment.start);
    } else if (segment.start > t) {
      // t lies in a cut part: it maps to where the next kept part begins.
      return before;
    }
    before += lengthOf(segment);
  }
  return before;
}

export function editedToSourceTime(segments: readonly Segment[], editedTime: number): number {
  let remaining = Math.min(Math.max(editedTime, 0), editedDuration(segments));
  for (const segment of segments) {
    if (lengthOf(segment) >= remaining) return segment.start + remaining;
    remaining -= lengthOf(segment);
  }
  return segments.length > 0 ? segments[segments.length - 1].end : 0;
}

/**
 * Where a new overlay of the given length goes when placed at the playhead.
 * It lasts at least 0.25 s, even at the very end where that runs past the
 * recording, so that it can still be seen and grabbed on the timeline.
 */
export function overlayWindow(playhead: number, length: number, duration: number): { start: number; end: number } {
  const start = Math.max(0, playhead);
  const end = Math.max(start + 0.25, Math.min(duration, start + length));
  return { start, end };
}
