// Turns a finished upload into the saved recording: the host makes the file
// and its index entry from the bytes it already received.
import { fileUrlFor } from "../../shell/host";
import type { RecordingMetadata, RecordingUpload } from "../../shell/recordingUpload";
import type { SavedFile, SavedRecording } from "../../shell/recordings";
import { formatTime } from "./formatTime";
import { recordingName, sizeMbText } from "./recordingFile";
import type { SaveDetails } from "./recordingSession";
import type { RecordingErrorCode } from "./types";

export type FinishedRecording = SaveDetails & {
  upload: RecordingUpload | null;
  /** False when a chunk could not be passed to the host. */
  uploadIntact: boolean;
  bytesRecorded: number;
  fileType: string;
};

export type SaveOutcome = { recording: SavedRecording } | { error: RecordingErrorCode };

/** How the library describes a recording of `bytes` bytes. */
export function recordingMetadata(
  finished: Pick<FinishedRecording, "id" | "source" | "durationMs" | "chapters" | "date">,
  bytes: number,
): RecordingMetadata {
  return {
    id: finished.id,
    name: recordingName(finished.source, finished.date),
    duration: formatTime(finished.durationMs),
    sizeMb: sizeMbText(bytes),
    date: finished.date,
    chapters: finished.chapters,
  };
}

export function savedRecording(metadata: RecordingMetadata, saved: SavedFile, fileType: string): SavedRecording {
  return {
    id: metadata.id,
    name: metadata.name,
    filePath: saved.file_path,
    url: fileUrlFor(saved.file_path),
    // The bytes went to the host and are not kept here; the file is loaded
    // through its url.
    blob: new Blob([], { type: fileType }),
    duration: metadata.duration,
    sizeMB: metadata.sizeMb,
    date: metadata.date,
    chapters: metadata.chapters,
  };
}

export async function saveRecording(finished: FinishedRecording): Promise<SaveOutcome> {
  const { upload } = finished;
  const fail = (error: RecordingErrorCode): SaveOutcome => {
    // Drops the pending file on the host: nothing will finish it.
    void upload?.abort();
    return { error };
  };
  if (finished.bytesRecorded === 0) return fail("noVideoData");
  if (!finished.saveFolder || !upload || !finished.uploadIntact) return fail("saveFailed");
  const metadata = recordingMetadata(finished, finished.bytesRecorded);
  try {
    return { recording: savedRecording(metadata, await upload.finish(metadata), finished.fileType) };
  } catch (reason) {
    console.error("Kavio could not save the recording", reason);
    return fail("saveFailed");
  }
}
