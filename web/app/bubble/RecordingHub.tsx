import type { RecordingActionName, RecordingStatus } from "../../recorder/protocol/types";
import { resizeHandleCorner } from "../../recorder/compositor/geometry";
import { useWindowDrag } from "../../platform/useWindowDrag";
import { hubAnchor, hubTone } from "../../recorder/bubble/bubbleView";
import { CameraBubble } from "../../recorder/bubble/CameraBubble";
import { HubHoverControls } from "./HubHoverControls";
import { HubTimer } from "./HubTimer";
import type { BubbleCamera } from "./useBubbleCamera";

type RecordingHubProps = {
  status: RecordingStatus;
  camera: BubbleCamera;
  bubbleSize: number;
  onResize: (size: number) => void;
  onAction: (action: RecordingActionName) => void;
};

/** The bubble with its state ring, drag area, countdown, timer and hover controls. */
export function RecordingHub({ status, camera, bubbleSize, onResize, onAction }: RecordingHubProps) {
  const startDrag = useWindowDrag();
  const counting = status.countdown != null;
  return (
    <div
      className="bubble-hub"
      data-tone={hubTone(status)}
      data-anchor={hubAnchor(status)}
      data-handle-edge={resizeHandleCorner(status.bubblePosition).startsWith("t") ? "top" : "bottom"}
    >
      <div className="bubble-hub-orb">
        <CameraBubble
          stream={camera.stream}
          position={status.bubblePosition}
          cameraOn={status.showCamera}
          bubbleStyle={status.bubbleStyle}
          bubbleShape={status.bubbleShape}
          size={bubbleSize}
          filter={camera.filter}
          placeholder={camera.placeholder}
          variant="embedded"
          resizable
          onSizeChange={onResize}
        />
        <div
          className="bubble-hub-drag"
          role="img"
          aria-label="Drag to move camera bubble"
          title="Drag to move camera bubble"
          onPointerDown={startDrag}
        />
        {counting && (
          <div className="bubble-hub-countdown" aria-live="polite">
            {status.countdown}
          </div>
        )}
      </div>
      <HubTimer status={status} />
      <HubHoverControls counting={counting} paused={status.isPaused} onAction={onAction} />
    </div>
  );
}
