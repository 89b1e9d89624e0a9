// The recording controller's vocabulary: what a start asks for, its states,
// chapters, and the outputs and operations the app and pages see.
import type { RefObject } from "react";
import type { ChapterEntry, DeleteOutcome, SavedRecording } from "../../recordings/types";
import type { BubblePosition, BubbleShape, BubbleStyle, CountdownLength, Quality } from "../preferences/preferences";
import type { RecordingErrorCode } from "../recordingErrors";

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
