// What a timeline drag is doing and the times it produces. The hook that
// follows the pointer keeps one of these per press and asks these rules for
// every move.
import type { SelectedOverlay } from "../common/studioKeyboard";
import { snapTime } from "./timelineSnap";

export type EdgeSide = "start" | "end";

/** What a pointer press landed on, as the drawn blocks mark it. */
export type PressTarget =
  | {
      readonly type: "overlay-trim";
      readonly side: EdgeSide;
      readonly overlay: SelectedOverlay;
      readonly start: number;
      readonly end: number;
    }
  | { readonly type: "overlay"; readonly overlay: SelectedOverlay; readonly start: number; readonly end: number }
  | { readonly type: "segment"; readonly segmentId: string }
  | { readonly type: "segment-trim"; readonly side: EdgeSide; readonly segmentId: string }
  | { readonly type: "chapter" }
  | { readonly type: "empty" };

export type TimelineDrag =
  | { readonly kind: "playhead" }
  | { readonly kind: "trim-start" | "trim-end"; readonly segmentId: string }
  | { readonly kind: "segment-reorder"; readonly segmentId: string; readonly moved: boolean }
  | {
      readonly kind: "overlay-move";
      readonly overlay: SelectedOverlay;
      readonly originStart: number;
      readonly originEnd: number;
      /** Source time under the pointer when it was pressed. */
      readonly anchor: number;
      readonly moved: boolean;
    }
  | {
      readonly kind: "overlay-trim-start" | "overlay-trim-end";
      readonly overlay: SelectedOverlay;
      readonly start: number;
      readonly end: number;
    };

export interface Timing {
  readonly start: number;
  readonly end: number;
}

/** Overlays, like segments, never get shorter than this. */
export const MIN_OVERLAY_LENGTH = 0.1;

// Pointer jitter on a click must not count as a move of the overlay.
const MOVE_THRESHOLD = 0.03;

/** The drag a press starts; a chapter marker starts none, its click seeks instead. */
export function dragForPress(target: PressTarget, pressTime: number): TimelineDrag | null {
  switch (target.type) {
    case "overlay-trim":
      return {
        kind: target.side === "start" ? "overlay-trim-start" : "overlay-trim-end",
        overlay: target.overlay,
        start: target.start,
        end: target.end,
      };
    case "overlay":
      return {
        kind: "overlay-move",
        overlay: target.overlay,
        originStart: target.start,
        originEnd: target.end,
        anchor: pressTime,
        moved: false,
      };
    case "segment":
      return { kind: "segment-reorder", segmentId: target.segmentId, moved: false };
    case "segment-trim":
      return { kind: target.side === "start" ? "trim-start" : "trim-end", segmentId: target.segmentId };
    case "chapter":
      return null;
    case "empty":
      return { kind: "playhead" };
  }
}

function clamp(value: number, min: number, max: number): number {
  return Math.min(max, Math.max(min, value));
}

/** One edge of an overlay follows the pointer; the other stays, at least 0.1 s away. */
export function trimmedOverlayTiming(
  side: EdgeSide,
  current: Timing,
  t: number,
  playhead: number,
  duration: number,
): Timing {
  // Snapping already keeps the time inside the recording.
  const snapped = snapTime(t, [playhead, current.start, current.end, 0, duration], duration);
  if (side === "start") return { start: Math.min(snapped, current.end - MIN_OVERLAY_LENGTH), end: current.end };
  return { start: current.start, end: Math.max(snapped, current.start + MIN_OVERLAY_LENGTH) };
}

/**
 * The overlay's span after the pointer moved from the anchor to t: only the
 * start snaps, the length stays, and the span is kept inside the recording.
 */
export function movedOverlayTiming(
  origin: Timing,
  anchor: number,
  t: number,
  playhead: number,
  duration: number,
): Timing {
  const delta = t - anchor;
  const snapped = snapTime(origin.start + delta, [playhead, origin.start, origin.end, 0, duration], duration);
  const shift = snapped - origin.start;
  const length = Math.max(origin.end - origin.start, MIN_OVERLAY_LENGTH);
  let start = clamp(origin.start + shift, 0, duration);
  if (start + length > duration) start = Math.max(0, duration - length);
  return { start, end: start + length };
}

export function passesMoveThreshold(anchor: number, t: number): boolean {
  return Math.abs(t - anchor) > MOVE_THRESHOLD;
}
