// A recording made by the host's own recorder, driven like the media
// recorder: the host grabs, encodes and writes; the page starts, pauses,
// stops and names the result.
import type { NativeRecordingEnd, NativeRecordingHandle } from "../sources/nativeRecording";
import type { RecordingSession, SessionEvents, SessionState } from "./recordingSession";
import type { SaveDetails } from "./saveRecording";
import type { RecordingDetails } from "../../recordings/recordingUpload";
import { recordingMetadata, savedRecording, type SaveOutcome } from "./saveRecording";
import type { Chapter } from "./types";
import type { RecordingErrorCode } from "../recordingErrors";

/**
 * After the countdown the first picture waits this long: the floating
 * windows must have repainted without the countdown before the screen is
 * grabbed. Recorded time starts then, in the page as in the host.
 */
export const NATIVE_START_DELAY_MS = 250;

/** Ends caused by the disk: told to the user even when the file could not be finished. */
const STORAGE_NOTICE: Partial<Record<NativeRecordingEnd["reason"], RecordingErrorCode>> = {
  diskFull: "diskFull",
  writeFailed: "saveIncomplete",
};

const NOTICE_FOR_END: Record<NativeRecordingEnd["reason"], RecordingErrorCode | undefined> = {
  stopped: undefined,
  sourceClosed: "sourceClosed",
  diskFull: "diskFull",
  writeFailed: "saveIncomplete",
  failed: "recordingInterrupted",
};

export class NativeRecordingSession implements RecordingSession {
  readonly startDelayMs = NATIVE_START_DELAY_MS;
  private current: SessionState = "inactive";
  private end: NativeRecordingEnd | null = null;
  private abandoned = false;

  constructor(
    private readonly handle: NativeRecordingHandle,
    private readonly events: SessionEvents,
    private readonly details: RecordingDetails,
  ) {
    void handle.ended.then((end) => {
      this.end = end;
      this.current = "inactive";
      if (!this.abandoned) events.onStop(NOTICE_FOR_END[end.reason]);
    });
  }

  get state(): SessionState {
    return this.current;
  }

  get bytesRecorded(): number {
    return this.end?.bytes ?? 0;
  }

  updateChapters(chapters: Chapter[]): void {
    this.handle
      .updateDetails({ ...this.details, chapters })
      .catch((reason) => console.error("Kavio could not pass the chapters to the host", reason));
  }

  /** What the file holds: VP8 video, with Opus when there is sound. */
  get fileType(): string {
    return this.handle.hasAudio ? "video/webm;codecs=vp8,opus" : "video/webm;codecs=vp8";
  }

  start(): void {
    this.current = "recording";
    this.handle.begin(this.startDelayMs).catch((reason) => this.events.onError(reason));
  }

  pause(): void {
    this.current = "paused";
    this.handle.pause().catch((reason) => console.error("Kavio could not pause the recording", reason));
  }

  resume(): void {
    this.current = "recording";
    this.handle.resume().catch((reason) => console.error("Kavio could not resume the recording", reason));
  }

  stop(): void {
    this.handle.stop().catch((reason) => this.events.onError(reason));
  }

  async save(details: SaveDetails): Promise<SaveOutcome> {
    if (!this.end || this.end.frames === 0) {
      void this.handle.abort();
      return { error: "noVideoData" };
    }
    // A failed save leaves the file with the host, which saves it with the
    // details it kept: a recording is never thrown away here.
    if (!details.saveFolder) return { error: "saveFailed" };
    const metadata = recordingMetadata(details, this.end.bytes);
    try {
      const finished = await this.handle.finish(metadata);
      return {
        recording: savedRecording(metadata, finished, this.fileType),
        notice: STORAGE_NOTICE[this.end.reason] ?? (finished.finalized ? null : "notFinalized"),
      };
    } catch (reason) {
      console.error("Kavio could not save the recording", reason);
      return { error: "saveFailed" };
    }
  }

  abandon(): void {
    this.abandoned = true;
    this.current = "inactive";
    void this.handle.abort();
  }
}
