import type { RecordingControllerView } from "../../recorder/controller/useRecordingController";
import { RecordingStatusToast } from "../../recorder/page/RecordingStatusToast";
import { WebcamRecordingView } from "../../recorder/page/WebcamRecordingView";
import type { StatusSource } from "../../recorder/protocol/types";
import { FloatingControlsNotice } from "./FloatingControlsNotice";
import { toastMode, type RecordingOverlays } from "./recordingOverlays";

type RecordingLayersProps = {
  controller: RecordingControllerView;
  overlays: RecordingOverlays;
  source: StatusSource;
  onAddChapter: () => void;
  onSwitchView: () => void;
};

/** What a running recording lays over the main window: notice, camera view, in-window card. */
export function RecordingLayers({ controller, overlays, source, onAddChapter, onSwitchView }: RecordingLayersProps) {
  const live = controller.state === "recording" || controller.state === "paused";
  const elapsed = controller.formatTime(controller.elapsed);
  const addChapter = live ? onAddChapter : undefined;
  return (
    <>
      {overlays.inWindowControlsShown && <FloatingControlsNotice />}
      {overlays.webcamViewShown && (
        <div className="app-webcam-layer">
          <WebcamRecordingView
            stream={controller.displayStream ?? controller.cameraStream}
            elapsed={elapsed}
            countdown={controller.countdown}
            isPaused={controller.state === "paused"}
            onTogglePause={controller.togglePause}
            onFinish={controller.stop}
            onAddChapter={addChapter}
            videoFilter={controller.cameraPreviewFilter}
          />
        </div>
      )}
      {overlays.inWindowControlsShown && (
        <RecordingStatusToast
          mode={toastMode(controller.state)}
          source={source}
          elapsed={elapsed}
          countdown={controller.countdown}
          isPaused={controller.state === "paused"}
          onTogglePause={controller.togglePause}
          onFinish={controller.stop}
          onAddChapter={addChapter}
          canSwitchView={controller.canSwitchView}
          recordingLayout={controller.recordingLayout}
          onSwitchView={onSwitchView}
        />
      )}
    </>
  );
}
