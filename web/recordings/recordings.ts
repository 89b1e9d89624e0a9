// Layer recordings: saved recordings, their upload to the host, their texts and
// types. It may import only platform/.
//
// The front end's record of a saved recording and the host commands of the
// recordings store. The host keeps snake_case keys; they are mapped here only.
import { fileUrlFor, invokeHost } from "../platform/host";
import { uploadRecordingBytes } from "./recordingUpload";
import type { RecordingEntry, SavedRecording } from "./types";

export function savedRecordingFromEntry(entry: RecordingEntry): SavedRecording {
  return {
    id: entry.id,
    name: entry.name,
    filePath: entry.file_path,
    url: fileUrlFor(entry.file_path),
    blob: new Blob([]),
    duration: entry.duration,
    sizeMB: entry.size_mb,
    date: new Date(entry.date),
    chapters: entry.chapters,
  };
}

export async function hostEnsureSaveFolder(folder: string): Promise<void> {
  await invokeHost("ensure_save_folder", { folder });
}

/** Newest first, as the host orders them. No folder, no recordings: the host is not asked. */
export async function hostListRecordings(folder: string): Promise<SavedRecording[]> {
  if (folder === "") return [];
  const entries = await invokeHost<RecordingEntry[]>("list_recordings", { folder });
  return entries.map(savedRecordingFromEntry);
}

/** The same record back, now with the path and URL of the file the host wrote. */
export async function hostSaveRecording(folder: string, recording: SavedRecording): Promise<SavedRecording> {
  const saved = await uploadRecordingBytes(folder, recording.blob, {
    id: recording.id,
    name: recording.name,
    duration: recording.duration,
    sizeMb: recording.sizeMB,
    date: recording.date,
    chapters: recording.chapters,
  });
  return { ...recording, filePath: saved.file_path, url: fileUrlFor(saved.file_path) };
}

/** Moves the recording to the desktop's Trash; the host names the file by the entry's id. */
export async function hostDeleteRecording(folder: string, id: string): Promise<void> {
  await invokeHost("delete_recording", { folder, id });
}

/** For when no Trash can take the file, after the user agreed. */
export async function hostDeleteRecordingForGood(folder: string, id: string): Promise<void> {
  await invokeHost("delete_recording_for_good", { folder, id });
}

/** Brings a recording moved to the Trash back, file and entry as they were. */
export async function hostRestoreRecording(folder: string, id: string): Promise<void> {
  await invokeHost("restore_recording", { folder, id });
}

export async function hostRenameRecording(folder: string, id: string, name: string): Promise<SavedRecording> {
  return savedRecordingFromEntry(await invokeHost<RecordingEntry>("rename_recording", { folder, id, name }));
}

/** The start of the host's answer when no Trash can take a file. */
export const TRASH_UNAVAILABLE = "trashUnavailable";

export async function hostRevealRecording(filePath: string): Promise<void> {
  await invokeHost("reveal_recording", { filePath });
}
