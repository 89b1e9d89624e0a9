// What the controller drives once a recording is prepared: the webview's
// media recorder with its upload to the host, or the host's own recorder.
// Both end through the same events and save into the same library entry.
import type { SaveDetails, SaveOutcome } from "./saveRecording";
import type { Chapter } from "./types";
import type { RecordingErrorCode } from "../recordingErrors";

export type SessionState = "inactive" | "recording" | "paused";

export type SessionEvents = {
  /**
   * The recording ended and what it recorded can be saved. `notice` says why
   * when it ended without being asked (a closed window, a full disk).
   */
  onStop(notice?: RecordingErrorCode): void;
  /** The recording failed; nothing of it can be saved. */
  onError(reason: unknown): void;
  /** Sending a chunk to the host failed; the recording can no longer be saved. */
  onUploadFailure(reason: unknown): void;
};

export interface RecordingSession {
  readonly state: SessionState;
  /** Bytes the recording holds so far (for the host's recorder, known once it ended). */
  readonly bytesRecorded: number;
  /** Milliseconds from start() to the first recorded picture. */
  readonly startDelayMs: number;
  start(): void;
  pause(): void;
  resume(): void;
  /** Asks the recording to end; onStop follows. Throws when the recorder refuses. */
  stop(): void;
  save(details: SaveDetails): Promise<SaveOutcome>;
  /** Keeps the host's copy current, for a recording a crash would end. */
  updateChapters(chapters: Chapter[]): void;
  /** Ends a recording that holds nothing worth saving; the host keeps anything it holds. */
  abandon(): void;
}
