// The webview facilities the controller uses, gathered so that a test can hand
// in small fakes (a scripted media recorder, a camera that refuses) while the
// app gets the real ones.
export type RecorderPlatform = {
  mediaDevices: MediaDevices | undefined;
  MediaRecorder: typeof MediaRecorder | undefined;
  createVideoElement(): HTMLVideoElement;
  createCanvas(): HTMLCanvasElement;
  /** Milliseconds from the system clock. */
  now(): number;
  randomId(): string;
};

export function browserRecorderPlatform(): RecorderPlatform {
  return {
    mediaDevices: typeof navigator === "undefined" ? undefined : navigator.mediaDevices,
    MediaRecorder: typeof MediaRecorder === "undefined" ? undefined : MediaRecorder,
    createVideoElement: () => document.createElement("video"),
    createCanvas: () => document.createElement("canvas"),
    now: () => Date.now(),
    randomId: () => crypto.randomUUID(),
  };
}
