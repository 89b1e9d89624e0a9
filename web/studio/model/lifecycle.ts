// How a project comes into being, is restored from storage and is reset.
import { MIN_SEGMENT_LENGTH } from "./defaults";
import { chaptersFromRecording, freshEdits, fullLengthSegment, normalizeProject, type StoredProject } from "./project";
import type { RecordingChapter, Segment, StudioProject } from "./types";

/** What the recording itself tells the Studio about it. */
export interface RecordingFacts {
  /** The listed duration in seconds: whole seconds, 0 when unknown. */
  readonly listedDuration: number;
  readonly chapters: readonly RecordingChapter[];
}

/**
 * Keeps a single segment inside the recording's listed duration. The start is
 * pulled in too when needed, so the segment keeps its minimum length instead
 * of ending before it starts.
 */
function clampSingleSegment(segment: Segment, duration: number): Segment {
  if (segment.end <= duration) return segment;
  const start = Math.min(segment.start, Math.max(0, duration - MIN_SEGMENT_LENGTH));
  return { ...segment, start, end: Math.max(duration, MIN_SEGMENT_LENGTH) };
}

/** A stored record made ready for editing. */
export function restoreProject(
  stored: StoredProject,
  recording: RecordingFacts,
  now: number = Date.now(),
): StudioProject {
  // Only a record from before chapters were kept lacks the list; an empty list
  // is the user's choice (e.g. after a reset) and stays empty.
  const withChapters =
    stored.chapters === undefined ? { ...stored, chapters: chaptersFromRecording(recording.chapters) } : stored;
  const project = normalizeProject(withChapters, now);
  const duration = recording.listedDuration;
  if (duration > 0 && project.segments.length === 1) {
    const [only] = project.segments;
    const clamped = clampSingleSegment(only, duration);
    if (clamped !== only) return { ...project, segments: [clamped] };
  }
  return project;
}

/** Every editable field back to a new project's, without the recording's chapters. */
export function resetEdits(project: StudioProject, duration: number): StudioProject {
  return { ...project, ...freshEdits(duration) };
}

/**
 * Whether the segments are still the single segment a new project starts with.
 *
 * A new project's segment runs from 0 to the listed duration, which is in
 * whole seconds (or 0.1 s when the duration was unknown), and loading clamps a
 * longer single segment back to that value. A trimmed segment starts after 0
 * or ends anywhere else, because trimming ends are free-running pointer times
 * bounded only by the recording's length. The one trim that lands exactly on
 * the listed end is a drag to the far right, after which growing the segment
 * to the exact end is what the user asked for anyway.
 */
export function isUntouchedSegment(segments: readonly Segment[], listedDuration: number): boolean {
  if (segments.length !== 1) return false;
  const [only] = segments;
  return only.start === 0 && only.end === Math.max(listedDuration, MIN_SEGMENT_LENGTH);
}

/**
 * Lets the untouched segment cover the whole recording once its exact
 * duration is known. Returns null when nothing changes.
 */
export function fitUntouchedSegment(
  project: StudioProject,
  exactDuration: number,
  listedDuration: number,
): StudioProject | null {
  if (!(exactDuration > 0) || !isUntouchedSegment(project.segments, listedDuration)) return null;
  if (project.segments[0].end === exactDuration) return null;
  return { ...project, segments: [fullLengthSegment(exactDuration)] };
}
