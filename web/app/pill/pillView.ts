// What the control pill shows for a status; everything comes from the main
// window's latest snapshot.
import type { RecordingStatus } from "../../recorder/protocol/types";

export type PillView = {
  live: boolean;
  counting: boolean;
  paused: boolean;
  bubbleHidden: boolean;
  stopOffered: boolean;
  statusText: string;
};

/** Before the first status the pill reads "Preparing", like a recording that is being set up. */
export function pillView(status: RecordingStatus | null): PillView {
  const live = status?.mode === "recording" && status.showControls;
  const counting = status?.mode === "countdown";
  const paused = status?.isPaused ?? false;
  let statusText = "Preparing";
  if (live) statusText = paused ? "Paused" : "Recording";
  else if (counting) statusText = `Starting in ${status?.countdown ?? 3}`;
  return {
    live,
    counting,
    paused,
    bubbleHidden: (status?.showRecordingHub ?? false) && !(status?.showBubbleOverlay ?? true),
    stopOffered: live || counting,
    statusText,
  };
}
