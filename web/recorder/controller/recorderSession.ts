// One media recorder and its upload: every delivered chunk goes to the host as
// it arrives, so a recording of any length holds only the chunk in flight.
import { AUDIO_BITS_PER_SECOND, qualityPresetFor, type Quality } from "../preferences/preferences";
import type { RecordingDetails, RecordingUpload } from "../../recordings/recordingUpload";
import { chooseContainer } from "./recordingFile";
import type { RecordingSession, SessionEvents, SessionState } from "./recordingSession";
import type { SaveDetails } from "./saveRecording";
import { saveRecording, type SaveOutcome } from "./saveRecording";
import type { Chapter } from "./types";

export const RECORDER_TIME_SLICE_MS = 1_000;

export class RecorderSession implements RecordingSession {
  readonly recorder: MediaRecorder;
  readonly fileType: string;
  readonly startDelayMs = 0;
  bytesRecorded = 0;
  private upload: RecordingUpload | null;
  private readonly details: RecordingDetails;

  constructor(
    Recorder: typeof MediaRecorder,
    stream: MediaStream,
    quality: Quality,
    upload: RecordingUpload,
    events: SessionEvents,
    details: RecordingDetails,
  ) {
    this.details = details;
    const chosenType = chooseContainer((type) => Recorder.isTypeSupported(type));
    const options: MediaRecorderOptions = {
      mimeType: chosenType,
      videoBitsPerSecond: qualityPresetFor(quality).videoBitsPerSecond,
    };
    if (stream.getAudioTracks().length > 0) options.audioBitsPerSecond = AUDIO_BITS_PER_SECOND;
    let recorder: MediaRecorder;
    try {
      recorder = new Recorder(stream, options);
    } catch {
      recorder = new Recorder(stream);
    }
    this.recorder = recorder;
    this.fileType = recorder.mimeType || chosenType;
    this.upload = upload;
    recorder.addEventListener("dataavailable", (event) => {
      const chunk = (event as BlobEvent).data;
      if (!chunk || chunk.size === 0 || !this.upload) return;
      this.bytesRecorded += chunk.size;
      this.upload.append(chunk).catch((reason) => events.onUploadFailure(reason));
    });
    recorder.addEventListener("stop", () => events.onStop());
    recorder.addEventListener("error", (event) => events.onError(event));
  }

  get state(): SessionState {
    return this.recorder.state;
  }

  start(): void {
    this.recorder.start(RECORDER_TIME_SLICE_MS);
  }

  pause(): void {
    this.recorder.pause();
  }

  resume(): void {
    this.recorder.resume();
  }

  stop(): void {
    try {
      this.recorder.requestData();
    } catch {
      // The final stop delivers the pending data as well.
    }
    this.recorder.stop();
  }

  save(details: SaveDetails): Promise<SaveOutcome> {
    return saveRecording({
      ...details,
      upload: this.takeUpload(),
      bytesRecorded: this.bytesRecorded,
      fileType: this.fileType,
    });
  }

  /** Keeps the host's copy current, for a recording a crash would end. */
  updateChapters(chapters: Chapter[]): void {
    this.upload?.updateDetails({ ...this.details, chapters });
  }

  /** Ends an upload that holds nothing worth saving; the host keeps anything it holds. */
  abandon(): void {
    void this.takeUpload()?.abort();
    if (this.recorder.state === "inactive") return;
    try {
      this.recorder.stop();
    } catch {
      // Already stopping; its sources end with the teardown anyway.
    }
  }

  /** Later chunks are no longer sent. */
  private takeUpload(): RecordingUpload | null {
    const upload = this.upload;
    this.upload = null;
    return upload;
  }
}
