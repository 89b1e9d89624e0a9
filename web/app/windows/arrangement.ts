// Which windows show during each recording state, and the queue that applies
// one arrangement at a time. Arrangements are asynchronous host calls; a burst
// of state changes (countdown, recording, paused) must end in the arrangement
// of the last state, not in whichever call happened to finish last.
import type { RecordingState } from "../../recorder/controller/types";
import type { RecordingStatus } from "../../recorder/protocol/types";
import { CONTROL_PILL_LABEL } from "../../platform/windowRoles";
import {
  forgetBubblePosition,
  hideBubbleWindow,
  hideControlPill,
  parkMainWindow,
  restoreMainWindow,
  showBubbleWindow,
  showControlPill,
  showWebcamFullscreen,
} from "./windowHelpers";

export type ArrangementInputs = { state: RecordingState } & Pick<
  RecordingStatus,
  "bubblePosition" | "bubbleSize" | "recordingLayout" | "showBubbleOverlay" | "showRecordingHub" | "source"
>;

export type ArrangementCase = "webcam" | "floating-bubble" | "pill" | "preparing" | "idle";

export function arrangementCase(inputs: ArrangementInputs): ArrangementCase {
  const busy = inputs.state !== "idle";
  const live = inputs.state === "countdown" || inputs.state === "recording" || inputs.state === "paused";
  const webcamLayout = inputs.source === "webcam" || inputs.recordingLayout === "webcam";
  const floatingBubble = live && inputs.showRecordingHub && inputs.showBubbleOverlay && !webcamLayout;
  if (webcamLayout && busy) return "webcam";
  if (floatingBubble) return "floating-bubble";
  if (live && !webcamLayout) return "pill";
  return busy ? "preparing" : "idle";
}

export type ArrangementContext = {
  /** True once the inputs have changed again since this arrangement was queued. */
  isSuperseded: () => boolean;
  /** Publishes the latest status; failures are the publisher's to log. */
  publishLatestStatus: () => void;
  setFloatingControlsUnavailable: (unavailable: boolean) => void;
  /**
   * Whether the bubble window is (about to be) on screen. The compositor paints
   * the bubble into the video only while it is not, and the switch follows the
   * window: never a frame with two bubbles.
   */
  setBubbleWindowOnScreen: (onScreen: boolean) => void;
};

async function runSteps(kind: ArrangementCase, inputs: ArrangementInputs, context: ArrangementContext) {
  switch (kind) {
    case "webcam":
      await hideControlPill();
      await hideBubbleWindow();
      if (context.isSuperseded()) return;
      await showWebcamFullscreen();
      context.publishLatestStatus();
      return;
    // The new floating window shows before the old one goes, so some recording
    // control is on screen all the time.
    case "floating-bubble":
      context.setBubbleWindowOnScreen(true);
      await showBubbleWindow(inputs.bubblePosition, inputs.bubbleSize, CONTROL_PILL_LABEL);
      // The window just shown gets the current state at once.
      context.publishLatestStatus();
      if (context.isSuperseded()) return;
      await parkMainWindow();
      return;
    case "pill":
      await showControlPill();
      context.publishLatestStatus();
      await hideBubbleWindow(CONTROL_PILL_LABEL);
      context.setBubbleWindowOnScreen(false);
      if (context.isSuperseded()) return;
      await parkMainWindow();
      return;
    case "preparing":
      await hideControlPill();
      await hideBubbleWindow();
      return;
    case "idle":
      await hideControlPill();
      await hideBubbleWindow();
      // The next recording starts with its bubble floating again.
      context.setBubbleWindowOnScreen(true);
      forgetBubblePosition();
      await restoreMainWindow();
      return;
  }
}

export async function syncRecordingWindows(inputs: ArrangementInputs, context: ArrangementContext): Promise<void> {
  try {
    await runSteps(arrangementCase(inputs), inputs, context);
    if (!context.isSuperseded()) context.setFloatingControlsUnavailable(false);
  } catch (error) {
    console.error("Could not show recording controls", error);
    if (context.isSuperseded()) return;
    context.setFloatingControlsUnavailable(true);
    await restoreMainWindow().catch((restoreError: unknown) =>
      console.error("Could not restore the main window", restoreError),
    );
  }
}

/**
 * Runs arrangements strictly one after another. Each queued task learns
 * whether a later one has been queued since; a task superseded before it
 * starts is skipped entirely.
 */
export class WindowChain {
  private tail: Promise<void> = Promise.resolve();
  private generation = 0;

  enqueue(task: (isSuperseded: () => boolean) => Promise<void>): Promise<void> {
    const ticket = ++this.generation;
    const isSuperseded = () => ticket !== this.generation;
    this.tail = this.tail.then(() => (isSuperseded() ? undefined : task(isSuperseded))).catch(() => {});
    return this.tail;
  }
}
