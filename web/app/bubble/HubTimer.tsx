import type { RecordingStatus } from "../../recorder/protocol/types";
import { hubTimerLabel, hubTimerText } from "../../recorder/bubble/bubbleView";

/** The small clock under the bubble; during the countdown it counts 00:03, 00:02, 00:01. */
export function HubTimer({ status }: { status: RecordingStatus }) {
  const pinging = status.countdown == null && !status.isPaused;
  return (
    <div
      className="bubble-hub-timer"
      role="timer"
      aria-live="polite"
      aria-label={hubTimerLabel(status)}
      data-ping={pinging}
    >
      <span className="bubble-hub-timer-dot" aria-hidden="true" />
      <span className="bubble-hub-timer-text">{hubTimerText(status)}</span>
    </div>
  );
}
