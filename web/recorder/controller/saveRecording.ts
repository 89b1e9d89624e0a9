// Turns a finished upload into the saved recording: the host makes the file
// and its index entry from the bytes it already received.
import { fileUrlFor } from "../../platform/host";
import type { FinishedUpload, RecordingMetadata, RecordingUpload } from "../../recordings/recordingUpload";
import type { SavedRecording } from "../../recordings/types";
import { formatTime } from "../../recordings/formatTime";
import { recordingName, sizeMbText } from "./recordingFile";
import type { Chapter, RecordingSource } from "./types";
import type { RecordingErrorCode } from "../recordingErrors";

export type SaveDetails = {
  saveFolder: string;
  source: RecordingSource;
  durationMs: number;
  chapters: Chapter[];
  date: Date;
  id: string;
};

export type FinishedRecording = SaveDetails & {
  upload: RecordingUpload | null;
  bytesRecorded: number;
  fileType: string;
};

/**
 * The saved recording, with a notice when it is not all there ("diskFull",
 * "saveIncomplete") or could not be given its duration ("notFinalized");
 * or the error when nothing could be saved.
 */
export type SaveOutcome =
  { recording: SavedRecording; notice: RecordingErrorCode | null } | { error: RecordingErrorCode };

/**
 * How the library describes a recording of `bytes` bytes. Cut short
 * (`whole` false), only the host knows how much it holds: it reads the
 * length and size from the file.
 */
export function recordingMetadata(
  finished: Pick<SaveDetails, "id" | "source" | "durationMs" | "chapters" | "date">,
  bytes: number,
  whole = true,
): RecordingMetadata {
  return {
    id: finished.id,
    name: recordingName(finished.source, finished.date),
    duration: whole ? formatTime(finished.durationMs) : "",
    sizeMb: whole ? sizeMbText(bytes) : "",
    date: finished.date,
    chapters: finished.chapters,
  };
}

/** The library's entry for a file the host saved, with the facts it read. */
export function savedRecording(metadata: RecordingMetadata, saved: FinishedUpload, fileType: string): SavedRecording {
  return {
    id: metadata.id,
    name: metadata.name,
    filePath: saved.file_path,
    url: fileUrlFor(saved.file_path),
    // The bytes went to the host and are not kept here; the file is loaded
    // through its url.
    blob: new Blob([], { type: fileType }),
    duration: saved.duration,
    sizeMB: saved.size_mb,
    date: metadata.date,
    chapters: metadata.chapters,
  };
}

function noticeFor(upload: RecordingUpload, finished: FinishedUpload): RecordingErrorCode | null {
  if (upload.failure) return upload.failure.kind === "diskFull" ? "diskFull" : "saveIncomplete";
  return finished.finalized ? null : "notFinalized";
}

export async function saveRecording(finished: FinishedRecording): Promise<SaveOutcome> {
  const { upload } = finished;
  await upload?.whenSent();
  if (finished.bytesRecorded === 0 || !upload || upload.bytesSent === 0) {
    // Nothing reached the host: the empty pending file goes.
    void upload?.abort();
    return { error: finished.bytesRecorded === 0 ? "noVideoData" : "saveFailed" };
  }
  const metadata = recordingMetadata(finished, finished.bytesRecorded, upload.failure === null);
  try {
    const saved = await upload.finish(metadata);
    return { recording: savedRecording(metadata, saved, finished.fileType), notice: noticeFor(upload, saved) };
  } catch (reason) {
    console.error("Kavio could not save the recording", reason);
    // The host saves what it holds with the details it kept, or leaves it
    // for the library's recovery at the next start; it never throws it away.
    void upload.abort();
    return { error: "saveFailed" };
  }
}
