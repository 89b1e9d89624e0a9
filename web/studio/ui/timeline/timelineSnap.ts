// Snapping of dragged times: to the nearest tenth of a second, unless a
// meaningful time (the playhead, the item's own edges, either end) is close.

/** How close, in seconds, a dragged time must come to a candidate to land on it. */
export const SNAP_DISTANCE = 0.12;
// Decimal times are not exact in binary: 5.0 − 4.88 comes out a hair above 0.12.
const ROUNDING_SLACK = 1e-9;

export function snapTime(t: number, candidates: readonly number[], duration: number): number {
  let snapped = Math.round(t * 10) / 10;
  // A later candidate wins over an earlier one, so callers list the strongest last.
  for (const candidate of candidates) {
    if (Math.abs(t - candidate) <= SNAP_DISTANCE + ROUNDING_SLACK) snapped = candidate;
  }
  return Math.min(Math.max(snapped, 0), Math.max(duration, 0));
}
