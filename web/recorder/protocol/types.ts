// The cross-window vocabulary: the status snapshot the main window publishes,
// the user actions the floating windows, the tray and the hotkeys send back,
// and the application commands.
import type { BubblePosition, BubbleShape, BubbleStyle, Quality } from "../preferences/preferences";
import type { RecordingLayout } from "../controller/types";

export const RECORDING_STATUS_EVENT = "mirelo://recording-status";
export const RECORDING_STATUS_REQUEST_EVENT = "mirelo://recording-status-request";
export const RECORDING_ACTION_EVENT = "mirelo://recording-action";
export const APP_COMMAND_EVENT = "mirelo://app-command";

export type StatusMode = "preparing" | "countdown" | "recording";
export type StatusSource = "screen" | "tab" | "webcam";

/** A complete snapshot: every publication carries every field. */
export type RecordingStatus = {
  mode: StatusMode;
  source: StatusSource;
  /** MM:SS, or HH:MM:SS from one hour on. */
  elapsed: string;
  countdown: number | null;
  isPaused: boolean;
  showControls: boolean;
  showRecordingHub: boolean;
  showBubbleOverlay: boolean;
  bubblePosition: BubblePosition;
  showCamera: boolean;
  canSwitchView: boolean;
  recordingLayout: RecordingLayout;
  bubbleStyle: BubbleStyle;
  bubbleShape: BubbleShape;
  bubbleSize: number;
  quality: Quality;
  lowLight: boolean;
  /** The camera the user chose; empty: the automatic choice. The bubble window opens the same one. */
  cameraDeviceId: string;
};

export type RecordingActionName =
  | "toggle-pause"
  | "finish"
  | "add-chapter"
  | "switch-view"
  | "toggle-camera"
  | "hide-bubble-overlay"
  | "show-bubble-overlay"
  | "toggle-bubble-overlay"
  | "set-bubble-size";

/** `size` travels only with "set-bubble-size". */
export type RecordingAction = { action: RecordingActionName; size?: number };

export type AppCommandName = "start-recording" | "show-app" | "open-save-folder" | "quit";

export type AppCommand = { command: AppCommandName };
