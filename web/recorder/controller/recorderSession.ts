// One media recorder and its upload: every delivered chunk goes to the host as
// it arrives, so a recording of any length holds only the chunk in flight.
import { AUDIO_BITS_PER_SECOND, qualityPresetFor, type Quality } from "../preferences/preferences";
import type { RecordingDetails, RecordingUpload } from "../../shell/recordingUpload";
import type { Chapter } from "./types";
import { chooseContainer } from "./recordingFile";

export const RECORDER_TIME_SLICE_MS = 1_000;

export type RecorderSessionEvents = {
  /** The recorder delivered its last data and stopped. */
  onStop(): void;
  onError(reason: unknown): void;
  /** Sending a chunk to the host failed for good; nothing recorded from then on can reach it. */
  onUploadFailure(reason: unknown): void;
};

export class RecorderSession {
  readonly recorder: MediaRecorder;
  readonly fileType: string;
  bytesRecorded = 0;
  private upload: RecordingUpload | null;
  private readonly details: RecordingDetails;

  constructor(
    Recorder: typeof MediaRecorder,
    stream: MediaStream,
    quality: Quality,
    upload: RecordingUpload,
    events: RecorderSessionEvents,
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

  start(): void {
    this.recorder.start(RECORDER_TIME_SLICE_MS);
  }

  /** Keeps the host's copy current, for a recording a crash would end. */
  updateChapters(chapters: Chapter[]): void {
    this.upload?.updateDetails({ ...this.details, chapters });
  }

  /** Hands the upload to whoever finishes it; later chunks are no longer sent. */
  takeUpload(): RecordingUpload | null {
    const upload = this.upload;
    this.upload = null;
    return upload;
  }

  /** Ends an upload that holds nothing worth saving; the host keeps anything it holds. */
  abandon(): void {
    void this.takeUpload()?.abort();
  }
}
