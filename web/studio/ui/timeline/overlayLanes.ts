// Overlays that overlap in time are stacked in lanes so every one stays
// visible and grabbable.

export const LANE_HEIGHT_PX = 26;
export const LANE_GAP_PX = 3;
const MIN_OVERLAY_ROW_PX = 52;
const OVERLAY_ROW_PADDING_PX = 8;

interface Timed {
  readonly start: number;
  readonly end: number;
}

export interface LanedItem<T extends Timed> {
  readonly item: T;
  readonly lane: number;
}

/** Each item goes into the first lane free at its start; touching items share a lane. */
export function packLanes<T extends Timed>(
  items: readonly T[],
): { readonly placed: LanedItem<T>[]; readonly laneCount: number } {
  const sorted = [...items].sort((a, b) => a.start - b.start || a.end - b.end);
  const laneEnds: number[] = [];
  const placed = sorted.map((item) => {
    let lane = laneEnds.findIndex((laneEnd) => laneEnd <= item.start);
    if (lane < 0) {
      lane = laneEnds.length;
      laneEnds.push(item.end);
    } else {
      laneEnds[lane] = item.end;
    }
    return { item, lane };
  });
  return { placed, laneCount: laneEnds.length };
}

export function laneTop(lane: number): number {
  return lane * (LANE_HEIGHT_PX + LANE_GAP_PX);
}

export function laneAreaHeight(laneCount: number): number {
  if (laneCount <= 0) return 0;
  return laneCount * LANE_HEIGHT_PX + (laneCount - 1) * LANE_GAP_PX;
}

export function overlayRowHeight(laneCount: number): number {
  return Math.max(MIN_OVERLAY_ROW_PX, laneAreaHeight(laneCount) + OVERLAY_ROW_PADDING_PX);
}
