// One start-to-finish attempt of the controller, and the state it starts from.
import type { RecordingSession } from "./recordingSession";
import type { RecordingClock } from "./recordingClock";
import type { RecordingResources } from "./recordingResources";
import type { RecordingControllerState, RecordingRequest } from "./types";

/** One start-to-finish attempt; late events of an earlier attempt never touch a newer one. */
export type Attempt = {
  request: RecordingRequest;
  resources: RecordingResources;
  clock: RecordingClock;
  cancelRequested: boolean;
  stopping: boolean;
  finished: boolean;
  finalDuration: number;
  session: RecordingSession | null;
};

export const INITIAL_STATE: RecordingControllerState = {
  state: "idle",
  elapsed: 0,
  countdown: null,
  recordings: [],
  chapters: [],
  error: null,
  cameraStream: null,
  cameraOn: false,
  displayStream: null,
  presenterBubbleRequested: false,
  recordingLayout: "screen",
  canSwitchView: false,
  cameraPreviewFilter: null,
};
