// The library entry an export becomes. The host names the file and fills in its path.
import { formatClock } from "../model/clock";
import { chaptersThroughEdit, type PlacedChapter } from "../model/editedChapters";
import { sizeInMegabytes } from "../model/media";
import { editedDuration } from "../model/timeline";
import type { Chapter, Segment, TransformSettings } from "../model/types";
import type { ChapterEntry, SavedRecording } from "../../recordings/types";
import { exportSpeed } from "./renderPlan";

export interface ExportEntryInputs {
  readonly id: string;
  readonly name: string;
  readonly blob: Blob;
  readonly segments: readonly Segment[];
  readonly transform: Pick<TransformSettings, "speed">;
  readonly chapters: readonly Chapter[];
  readonly finishedAt: Date;
}

/** A chapter at its place in the exported file (`time` in output seconds). */
export function chapterEntry({ chapter, time }: PlacedChapter): ChapterEntry {
  return { id: chapter.id, label: chapter.label, time: Math.round(time * 1000), timestamp: formatClock(time) };
}

export function exportEntry(inputs: ExportEntryInputs): SavedRecording {
  const speed = exportSpeed(inputs.transform);
  const outputSeconds = editedDuration(inputs.segments) / speed;
  return {
    id: inputs.id,
    name: inputs.name.trim(),
    filePath: "",
    url: "",
    blob: inputs.blob,
    duration: formatClock(outputSeconds),
    sizeMB: sizeInMegabytes(inputs.blob.size),
    date: inputs.finishedAt,
    chapters: chaptersThroughEdit(inputs.chapters, inputs.segments, speed).map(chapterEntry),
  };
}

export function exportedName(recordingName: string): string {
  return `${recordingName} (Edited)`;
}
