// The recorder's error codes with the user's message for each, shared by the
// media sources that fail and the controller that reports the failure.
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
