// The main window's publisher of the recording status. It keeps the latest
// snapshot, sends each new one to every window, answers the floating windows'
// requests with it, and queues the window arrangement for each change that
// moves windows.
import { useEffect, useMemo, useState } from "react";
import type { RecordingState } from "../../recorder/controller/types";
import { syncRecordingWindows, WindowChain, type ArrangementInputs } from "../windows/arrangement";
import { onStatusRequest, publishStatus, type Unsubscribe } from "../../recorder/protocol/events";
import type { RecordingStatus } from "../../recorder/protocol/types";

export class StatusPublisher {
  private latest: RecordingStatus | null = null;
  private readonly chain = new WindowChain();

  constructor(
    private readonly onFloatingControlsUnavailable: (unavailable: boolean) => void,
    private readonly onBubbleWindowOnScreen: (onScreen: boolean) => void,
  ) {}

  /** Answers every status request with the latest snapshot, until the returned function is called. */
  answerRequests(): Unsubscribe {
    return onStatusRequest(() => this.publishLatest());
  }

  publish(status: RecordingStatus): void {
    this.latest = status;
    this.publishLatest();
  }

  publishLatest(): void {
    if (!this.latest) return;
    publishStatus(this.latest).catch((error: unknown) =>
      console.error("Could not publish the recording status", error),
    );
  }

  arrange(inputs: ArrangementInputs): Promise<void> {
    return this.chain.enqueue((isSuperseded) =>
      syncRecordingWindows(inputs, {
        isSuperseded,
        publishLatestStatus: () => this.publishLatest(),
        setFloatingControlsUnavailable: this.onFloatingControlsUnavailable,
        setBubbleWindowOnScreen: this.onBubbleWindowOnScreen,
      }),
    );
  }
}

/**
 * Publishes `status` whenever it is a new object (about twice a second while
 * recording) and rearranges the windows only when one of the inputs that move
 * windows changes, never on a clock tick. Gives `floatingControlsUnavailable`
 * and whether the arrangement has the bubble window on screen.
 */
export function useStatusPublisher(
  state: RecordingState,
  status: RecordingStatus,
): { floatingControlsUnavailable: boolean; bubbleWindowOnScreen: boolean } {
  const [floatingControlsUnavailable, setFloatingControlsUnavailable] = useState(false);
  const [bubbleWindowOnScreen, setBubbleWindowOnScreen] = useState(true);
  const publisher = useMemo(() => new StatusPublisher(setFloatingControlsUnavailable, setBubbleWindowOnScreen), []);

  useEffect(() => publisher.answerRequests(), [publisher]);

  useEffect(() => publisher.publish(status), [publisher, status]);

  const { bubblePosition, bubbleSize, recordingLayout, showBubbleOverlay, showRecordingHub, source } = status;
  useEffect(() => {
    void publisher.arrange({
      state,
      bubblePosition,
      bubbleSize,
      recordingLayout,
      showBubbleOverlay,
      showRecordingHub,
      source,
    });
  }, [publisher, state, bubblePosition, bubbleSize, recordingLayout, showBubbleOverlay, showRecordingHub, source]);

  return { floatingControlsUnavailable, bubbleWindowOnScreen };
}
