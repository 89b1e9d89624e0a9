// Segment operations. Each returns the project it was given when it refuses,
// so callers can tell "nothing changed" by identity.
import { isBelowMinimumLength, MIN_SEGMENT_LENGTH } from "./defaults";
import { newId } from "./ids";
import { removeOverlaysWhere } from "./overlays";
import { segmentAt } from "./timeline";
import type { Segment, StudioProject } from "./types";

function clamp(value: number, low: number, high: number): number {
  return Math.min(Math.max(value, low), high);
}

function withSegments(project: StudioProject, segments: readonly Segment[]): StudioProject {
  return { ...project, segments };
}

/** Cuts the segment under t in two; both pieces get new ids. */
export function splitSegmentAt(project: StudioProject, t: number, duration: number): StudioProject {
  const at = clamp(t, 0, duration);
  const segment = segmentAt(project.segments, at);
  if (!segment) return project;
  if (isBelowMinimumLength(at - segment.start) || isBelowMinimumLength(segment.end - at)) return project;
  const pieces: Segment[] = [
    { id: newId(), start: segment.start, end: at },
    { id: newId(), start: at, end: segment.end },
  ];
  const index = project.segments.indexOf(segment);
  return withSegments(project, [...project.segments.slice(0, index), ...pieces, ...project.segments.slice(index + 1)]);
}

export interface SegmentDeletion {
  readonly project: StudioProject;
  /** The segment that now holds the removed one's place in the list, or the last one. */
  readonly selectedSegmentId: string;
}

/**
 * Removes a segment together with the overlays that only lived inside it.
 * Overlays reaching outside its span stay; chapters and media stay.
 * The last remaining segment is never removed.
 */
export function deleteSegment(project: StudioProject, id: string): SegmentDeletion | null {
  const index = project.segments.findIndex((segment) => segment.id === id);
  if (index < 0 || project.segments.length <= 1) return null;
  const removed = project.segments[index];
  const segments = project.segments.filter((segment) => segment !== removed);
  const withoutOverlays = removeOverlaysWhere(
    project,
    (overlay) => overlay.start >= removed.start && overlay.end <= removed.end,
  );
  return {
    project: withSegments(withoutOverlays, segments),
    selectedSegmentId: segments[Math.min(index, segments.length - 1)].id,
  };
}

function moveToIndex(segments: readonly Segment[], from: number, to: number): Segment[] {
  const result = [...segments];
  const [moved] = result.splice(from, 1);
  result.splice(to, 0, moved);
  return result;
}

/** Moves a segment one place earlier (−1) or later (+1) in playback order. */
export function moveSegment(project: StudioProject, id: string, delta: -1 | 1): StudioProject {
  const index = project.segments.findIndex((segment) => segment.id === id);
  const target = index + delta;
  if (index < 0 || target < 0 || target >= project.segments.length) return project;
  return withSegments(project, moveToIndex(project.segments, index, target));
}

/**
 * Drag-and-drop reorder: the dragged segment takes the index the target had,
 * so dropping on a later segment lands after it and on an earlier one before it.
 */
export function reorderSegment(project: StudioProject, draggedId: string, targetId: string): StudioProject {
  if (draggedId === targetId) return project;
  const from = project.segments.findIndex((segment) => segment.id === draggedId);
  const to = project.segments.findIndex((segment) => segment.id === targetId);
  if (from < 0 || to < 0) return project;
  return withSegments(project, moveToIndex(project.segments, from, to));
}

export type SegmentSide = "start" | "end";

/**
 * Trims one side of a segment. The neighbours that bound it are looked up on
 * the source axis, not by list position, so segments can never come to
 * overlap however the list has been reordered.
 */
export function setSegmentBoundary(
  project: StudioProject,
  id: string,
  side: SegmentSide,
  t: number,
  duration: number,
): StudioProject {
  const segment = project.segments.find((candidate) => candidate.id === id);
  if (!segment) return project;
  const others = project.segments.filter((candidate) => candidate !== segment);
  let trimmed: Segment;
  if (side === "start") {
    const lower = Math.max(0, ...others.map((o) => o.end).filter((end) => end <= segment.start));
    const upper = segment.end - MIN_SEGMENT_LENGTH;
    trimmed = { ...segment, start: clamp(Math.min(Math.max(t, lower), upper), 0, duration) };
  } else {
    const lower = segment.start + MIN_SEGMENT_LENGTH;
    const upper = Math.min(duration, ...others.map((o) => o.start).filter((start) => start >= segment.end));
    trimmed = { ...segment, end: clamp(Math.min(Math.max(t, lower), upper), 0, duration) };
  }
  // With the duration unknown (0) or shorter than the segment, the clamps
  // would squeeze it below the minimum length or turn it inside out.
  if (isBelowMinimumLength(trimmed.end - trimmed.start)) return project;
  if (trimmed.start === segment.start && trimmed.end === segment.end) return project;
  return withSegments(
    project,
    project.segments.map((candidate) => (candidate === segment ? trimmed : candidate)),
  );
}
