// The recording controller's vocabulary: what a start asks for, its states,
// chapters, error codes with the user's messages, and the outputs and
// operations the shell and pages see.
import type { RefObject } from "react";
import type { ChapterEntry, SavedRecording } from "../../recordings/recordings";
import type {
  BubblePosition,
  BubbleShape,
  BubbleStyle,
  CountdownLength,
  Quality,
} from "../preferences/preferences";

export type RecordingSource = "screen" | "tab" | "webcam";

export type RecordingRequest = {
  source: RecordingSource;
  mic: boolean;
  /** Open the webcam beside the display; never with the "webcam" source. */
  cam: boolean;
  presenterBubble: boolean;
  presenterBubblePosition: BubblePosition;
  presenterBubbleStyle: BubbleStyle;
  presenterBubbleShape: BubbleShape;
  presenterBubbleSize: number;
  systemAudio: boolean;
  lowLight: boolean;
  quality: Quality;
  saveFolder: string;
  /** A capture source id from the host; null: the system picker is used. */
  nativeSourceId: string | null;
  countdownSeconds: CountdownLength;
  /** Device ids; empty: the automatic choice. */
  cameraDeviceId: string;
  microphoneDeviceId: string;
};

export type RecordingState = "idle" | "preparing" | "countdown" | "recording" | "paused";

export type RecordingLayout = "screen" | "webcam";

/** The same four fields as the host's chapter entry. */
export type Chapter = ChapterEntry;

export const RECORDING_ERROR_MESSAGES = {
  notSupported: "Recording is not supported in this environment.",
  screenCancelled: "Screen sharing was cancelled.",
  camDenied: "Camera access was denied.",
  micDenied: "Microphone access was denied.",
  startFailed: "Could not start recording. Try again.",
  recorderError: "Recording failed. Try again.",
  noVideoData: "No video data was captured.",
  loadFailed: "Could not load your recordings library.",
  deleteFailed: "Could not delete that recording.",
  saveFailed: "Could not save the recording to disk.",
  diskFull: "The disk is full. The recording was saved up to that moment.",
  saveIncomplete: "Part of the recording could not be saved. It was kept up to that moment.",
  notFinalized: "The recording was saved, but it could not be finished: seeking in it may not work.",
  videoSourceFailed: "The video source failed to start.",
  noDisplayVideo: "No display video track was available.",
  overlayFailed: "Could not start the presenter overlay.",
  encoderFailed: "Could not start the video encoder.",
  sourceClosed: "The recorded window was closed. The recording up to that moment is saved.",
  recordingInterrupted: "Recording stopped because of an error. What was recorded so far is saved.",
  audioServerUnavailable: "No sound server is running, so this recording has no sound.",
  micUnavailable: "No microphone was found. Recording without it.",
  systemAudioUnavailable: "System audio is not available. Recording without it.",
} as const;

export type RecordingErrorCode = keyof typeof RECORDING_ERROR_MESSAGES;

export const FALLBACK_ERROR_MESSAGE = "Something went wrong.";

/** The user's message for a code; none for none, the fallback for a code the table lacks. */
export function messageForError(code: string | null | undefined): string | null {
  if (!code) return null;
  return Object.hasOwn(RECORDING_ERROR_MESSAGES, code)
    ? RECORDING_ERROR_MESSAGES[code as RecordingErrorCode]
    : FALLBACK_ERROR_MESSAGE;
}

/** What the shell and the pages read. */
export type RecordingControllerState = {
  state: RecordingState;
  /** Recorded milliseconds, refreshed every 500 ms while recording. */
  elapsed: number;
  /** The second shown while counting down (5 or 3 to 1). */
  countdown: number | null;
  /** The save folder's recordings in the host's order, each new one in front. */
  recordings: SavedRecording[];
  chapters: Chapter[];
  /** The latest failure or notice. */
  error: RecordingErrorCode | null;
  cameraStream: MediaStream | null;
  cameraOn: boolean;
  /** What a full-window preview should show. */
  displayStream: MediaStream | null;
  presenterBubbleRequested: boolean;
  recordingLayout: RecordingLayout;
  canSwitchView: boolean;
  /** Low-light filter for previews of the raw camera, when the camera could not brighten itself. */
  cameraPreviewFilter: string | null;
};

/** A delete moves the file to the Trash; where none can take it, nothing is deleted yet. */
export type DeleteOutcome = "trashed" | "trashUnavailable" | "failed";

export type RecordingControllerOperations = {
  start(request: RecordingRequest): Promise<void>;
  stop(): void;
  togglePause(): void;
  addChapter(label: string): void;
  switchView(): RecordingLayout | null;
  toggleCamera(): boolean;
  setLiveOverlayVisible(visible: boolean): void;
  setBubbleSize(size: number): void;
  deleteRecording(id: string): Promise<DeleteOutcome>;
  reloadRecordings(): Promise<void>;
  formatTime(ms: number): string;
  /** The shell's hidden one-pixel video element, which plays the primary stream. */
  screenVideoRef: RefObject<HTMLVideoElement | null>;
};
