// Where the single source video should be so that it plays like the edit:
// the segments one after another in list order, the cut parts skipped.
import { segmentAt } from "../../model/timeline";
import type { Segment } from "../../model/types";

// How early before a segment's end playback moves on, so the cut is never shown for a frame.
const SEGMENT_END_LEAD = 0.04;
// A press of play this close to a segment's end replays the segment instead of stopping at once.
const REPLAY_NEAR_END = 0.05;

export type GuardStep =
  { readonly action: "continue" } | { readonly action: "jump"; readonly to: number } | { readonly action: "pause" };

/**
 * True when the segment after `current` in list order starts exactly where
 * `current` ends, as the two pieces of a split do: the source simply plays on
 * from one into the other, and a seek there would only stall the picture.
 */
function playsOnSeamlessly(segments: readonly Segment[], current: Segment): boolean {
  const following = segments[segments.indexOf(current) + 1];
  return following !== undefined && following.start === current.end;
}

/** What a playing element at source time t must do to stay on the edit. */
export function guardStep(segments: readonly Segment[], t: number): GuardStep {
  if (segments.length === 0) return { action: "pause" };
  const current = segmentAt(segments, t);
  if (!current) {
    const next = segments.find((segment) => segment.start > t);
    return next ? { action: "jump", to: next.start } : { action: "pause" };
  }
  if (t < current.end - SEGMENT_END_LEAD || playsOnSeamlessly(segments, current)) return { action: "continue" };
  const following = segments[segments.indexOf(current) + 1];
  return following ? { action: "jump", to: following.start } : { action: "pause" };
}

/** A seek target on the source axis, kept inside the recording and inside a kept segment. */
export function seekTarget(segments: readonly Segment[], t: number, duration: number): number {
  const inRecording = Math.min(Math.max(t, 0), duration);
  const segment = segmentAt(segments, inRecording) ?? segments[0];
  if (!segment) return 0;
  return Math.min(Math.max(inRecording, segment.start), segment.end);
}

/**
 * Where play starts from an element paused at source time t: from t itself,
 * except in a cut (the first segment's start) and right at a segment's end
 * where the edit would stop or jump at once (that segment's start again).
 */
export function playStart(segments: readonly Segment[], t: number): number {
  const current = segmentAt(segments, t);
  if (!current) return segments[0]?.start ?? t;
  const atItsEnd = current.end - t <= REPLAY_NEAR_END;
  return atItsEnd && !playsOnSeamlessly(segments, current) ? current.start : t;
}
