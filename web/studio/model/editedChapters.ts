// Chapters of an exported edit: each chapter moves with the part of the
// recording it marks, and one in a part that was cut is left out.
import type { Chapter, Segment } from "./types";

/**
 * Where source time t plays in the output, in seconds at the edit's speed:
 * in the first segment (list order) that holds it, its start included and its
 * end not (that instant belongs to what follows); null when the part was cut.
 */
export function outputTimeOf(segments: readonly Segment[], speed: number, t: number): number | null {
  let before = 0;
  for (const segment of segments) {
    if (segment.start <= t && t < segment.end) return (before + t - segment.start) / speed;
    before += segment.end - segment.start;
  }
  return null;
}

export interface PlacedChapter {
  readonly chapter: Chapter;
  /** Seconds into the output. */
  readonly time: number;
}

/** The chapters that survive the edit, in the order the output plays them. */
export function chaptersThroughEdit(
  chapters: readonly Chapter[],
  segments: readonly Segment[],
  speed: number,
): PlacedChapter[] {
  return chapters
    .flatMap((chapter) => {
      const time = outputTimeOf(segments, speed, chapter.time);
      return time === null ? [] : [{ chapter, time }];
    })
    .sort((a, b) => a.time - b.time);
}
