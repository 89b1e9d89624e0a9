// The floating presenter bubble: the presenter's camera on the desktop while a
// screen recording runs, with the recording's state around it.
import { useEffect, useState } from "react";
import { DEFAULT_BUBBLE_SIZE } from "../../recorder/preferences/preferences";
import { sendAction } from "../../recorder/protocol/events";
import type { RecordingActionName } from "../../recorder/protocol/types";
import { useRecordingStatus } from "../../recorder/protocol/useRecordingStatus";
import { resizeBubbleWindowTo } from "../windows/windowHelpers";
import { DEFAULT_BUBBLE_STATUS, isHubShown } from "../../recorder/bubble/bubbleView";
import { RecordingHub } from "./RecordingHub";
import { useBubbleCamera } from "./useBubbleCamera";
import "./bubble-window.css";

// Neither a lost action nor a failed resize is worth interrupting the presenter for.
const ignore = () => {};

export function BubbleWindowPage() {
  const { status: received } = useRecordingStatus();
  const status = received ?? DEFAULT_BUBBLE_STATUS;
  const [bubbleSize, setBubbleSize] = useState(DEFAULT_BUBBLE_SIZE);
  const camera = useBubbleCamera(status);

  useEffect(() => {
    if (received) setBubbleSize(received.bubbleSize);
  }, [received]);

  if (!isHubShown(status)) return null;

  const resize = (size: number) => {
    setBubbleSize(size);
    sendAction({ action: "set-bubble-size", size }).catch(ignore);
    resizeBubbleWindowTo(size).catch(ignore);
  };
  const act = (action: RecordingActionName) => {
    sendAction(action).catch(ignore);
  };

  return (
    <div className={`bubble-hub-window bubble-hub-window--${status.bubblePosition}`} data-theme="light">
      <RecordingHub status={status} camera={camera} bubbleSize={bubbleSize} onResize={resize} onAction={act} />
    </div>
  );
}
