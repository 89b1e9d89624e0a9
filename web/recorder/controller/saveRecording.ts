// Turns a finished upload into the saved recording: the host makes the file
// and its index entry from the bytes it already received.
import { fileUrlFor } from "../../shell/host";
import type { RecordingUpload } from "../../shell/recordingUpload";
import type { SavedRecording } from "../../shell/recordings";
import { formatTime } from "./formatTime";
import { recordingName, sizeMbText } from "./recordingFile";
import type { Chapter, RecordingErrorCode, RecordingSource } from "./types";

export type FinishedRecording = {
  upload: RecordingUpload | null;
  /** False when a chunk could not be passed to the host. */
  uploadIntact: boolean;
  bytesRecorded: number;
  fileType: string;
  saveFolder: string;
  source: RecordingSource;
  durationMs: number;
  chapters: Chapter[];
  date: Date;
  id: string;
};

export type SaveOutcome = { recording: SavedRecording } | { error: RecordingErrorCode };

export async function saveRecording(finished: FinishedRecording): Promise<SaveOutcome> {
  const { upload } = finished;
  const fail = (error: RecordingErrorCode): SaveOutcome => {
    // Drops the pending file on the host: nothing will finish it.
    void upload?.abort();
    return { error };
  };
  if (finished.bytesRecorded === 0) return fail("noVideoData");
  if (!finished.saveFolder || !upload || !finished.uploadIntact) return fail("saveFailed");
  const metadata = {
    id: finished.id,
    name: recordingName(finished.source, finished.date),
    duration: formatTime(finished.durationMs),
    sizeMb: sizeMbText(finished.bytesRecorded),
    date: finished.date,
    chapters: finished.chapters,
  };
  try {
    const saved = await upload.finish(metadata);
    return {
      recording: {
        id: metadata.id,
        name: metadata.name,
        filePath: saved.file_path,
        url: fileUrlFor(saved.file_path),
        // The bytes went to the host chunk by chunk and are not kept here;
        // the file is loaded through its url.
        blob: new Blob([], { type: finished.fileType }),
        duration: metadata.duration,
        sizeMB: metadata.sizeMb,
        date: finished.date,
        chapters: metadata.chapters,
      },
    };
  } catch (reason) {
    console.error("Kavio could not save the recording", reason);
    return fail("saveFailed");
  }
}
