// Asks the webview's screen capture (its system picker) for the display.
import { failureName } from "./failure";

export type DisplayTarget = "screen" | "tab";

const FRAME_RATE = { ideal: 30, max: 60 };

/** Browser-only fields of Screen Capture; not all are in the DOM typings yet. */
type DisplayRequest = DisplayMediaStreamOptions & Record<string, unknown>;

export function displayRequestLadder(target: DisplayTarget, withAudio: boolean): DisplayRequest[] {
  const preferred: DisplayRequest = {
    video: {
      frameRate: FRAME_RATE,
      displaySurface: target === "tab" ? "browser" : "monitor",
    } as MediaTrackConstraints,
    audio: withAudio,
  };
  if (target === "tab") {
    preferred.selfBrowserSurface = "exclude";
    preferred.surfaceSwitching = "include";
    preferred.monitorTypeSurfaces = "exclude";
  }
  return [preferred, { video: { frameRate: FRAME_RATE }, audio: withAudio }, { video: true, audio: withAudio }];
}

/** A refused or dismissed picker ends the ladder: asking again would reopen the picker. */
const USER_REFUSALS = new Set(["NotAllowedError", "AbortError"]);

export async function acquireDisplayStream(
  target: DisplayTarget,
  withSystemAudio: boolean,
  mediaDevices: MediaDevices = navigator.mediaDevices,
): Promise<MediaStream> {
  let lastFailure: unknown = new Error("No display capture request was made.");
  for (const request of displayRequestLadder(target, withSystemAudio)) {
    try {
      return await mediaDevices.getDisplayMedia(request);
    } catch (reason) {
      if (USER_REFUSALS.has(failureName(reason))) throw reason;
      lastFailure = reason;
    }
  }
  throw lastFailure;
}
