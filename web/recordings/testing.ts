import type { SavedRecording } from "./types";
import type { ChapterEntry } from "./types";

/** A listed recording (empty blob), with whatever a test cares about overridden. */
export function makeRecording(overrides: Partial<SavedRecording> & { id: string }): SavedRecording {
  return {
    name: `Recording ${overrides.id}`,
    filePath: `/home/ana/Mirelo/${overrides.id}.webm`,
    url: `kavio-file://local/${overrides.id}.webm`,
    blob: new Blob([]),
    duration: "01:05",
    sizeMB: "12.3",
    date: new Date("2026-03-04T10:20:00Z"),
    chapters: [],
    ...overrides,
  };
}

export function makeChapters(count: number): ChapterEntry[] {
  return Array.from({ length: count }, (_, index) => ({
    id: `chapter-${index}`,
    label: `Chapter ${index + 1}`,
    time: index * 1000,
    timestamp: `00:0${index}`,
  }));
}
