// The library entry an export becomes. The host names the file and fills in its path.
import { formatClock } from "../../model/clock";
import { sizeInMegabytes } from "../../model/media";
import { editedDuration } from "../../model/timeline";
import type { Chapter, Segment, TransformSettings } from "../../model/types";
import type { ChapterEntry, SavedRecording } from "../../../shell/recordings";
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

/** Chapters keep their source times: the library shows them against the original's clock. */
export function chapterEntry(chapter: Chapter): ChapterEntry {
  return {
    id: chapter.id,
    label: chapter.label,
    time: Math.round(chapter.time * 1000),
    timestamp: formatClock(chapter.time),
  };
}

export function exportEntry(inputs: ExportEntryInputs): SavedRecording {
  const outputSeconds = editedDuration(inputs.segments) / exportSpeed(inputs.transform);
  return {
    id: inputs.id,
    name: inputs.name.trim(),
    filePath: "",
    url: "",
    blob: inputs.blob,
    duration: formatClock(outputSeconds),
    sizeMB: sizeInMegabytes(inputs.blob.size),
    date: inputs.finishedAt,
    chapters: inputs.chapters.map(chapterEntry),
  };
}

export function exportedName(recordingName: string): string {
  return `${recordingName} (Edited)`;
}
