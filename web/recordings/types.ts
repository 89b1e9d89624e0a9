// What the front end knows of a saved recording, shared by the store's commands
// and the upload that writes one.
export type ChapterEntry = {
  id: string;
  label: string;
  /** Milliseconds of recorded time, a whole number. */
  time: number;
  timestamp: string;
};

/** One entry of the save folder's index, as the host returns it. */
export type RecordingEntry = {
  id: string;
  name: string;
  file_name: string;
  file_path: string;
  duration: string;
  size_mb: string;
  date: string;
  chapters: ChapterEntry[];
};

export type SavedFile = { file_path: string; file_name: string };

export type SavedRecording = {
  id: string;
  name: string;
  filePath: string;
  url: string;
  /** The bytes of a recording just made or exported; empty for one read back from the folder. */
  blob: Blob;
  /** MM:SS, or HH:MM:SS from one hour on. */
  duration: string;
  /** Mebibytes with one decimal, as text. */
  sizeMB: string;
  date: Date;
  chapters: ChapterEntry[];
};

/** A delete moves the file to the Trash; where none can take it, nothing is deleted yet. */
export type DeleteOutcome = "trashed" | "trashUnavailable" | "failed";
