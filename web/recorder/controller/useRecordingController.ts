// The main window's one recording controller as a React hook: created once,
// kept in step with the save folder, released when the window's shell goes.
import { useEffect, useState, useSyncExternalStore } from "react";
import type { SavedRecording } from "../../recordings/types";
import { RecordingController } from "./RecordingController";
import type { RecordingControllerOperations, RecordingControllerState } from "./types";

export type RecordingControllerView = RecordingControllerState & RecordingControllerOperations;

export function useRecordingController(
  saveFolder: string,
  onRecordingReady: (recording: SavedRecording) => void,
): RecordingControllerView {
  const [controller] = useState(() => new RecordingController({ saveFolder, onRecordingReady }));
  const snapshot = useSyncExternalStore(controller.subscribe, controller.getSnapshot);

  useEffect(() => controller.setSaveFolder(saveFolder), [controller, saveFolder]);
  useEffect(() => controller.setOnRecordingReady(onRecordingReady), [controller, onRecordingReady]);
  useEffect(() => () => controller.dispose(), [controller]);

  const [operations] = useState<RecordingControllerOperations>(() => ({
    start: (request) => controller.start(request),
    stop: () => controller.stop(),
    togglePause: () => controller.togglePause(),
    addChapter: (label) => controller.addChapter(label),
    switchView: () => controller.switchView(),
    toggleCamera: () => controller.toggleCamera(),
    setLiveOverlayVisible: (visible) => controller.setLiveOverlayVisible(visible),
    setBubbleSize: (size) => controller.setBubbleSize(size),
    deleteRecording: (id) => controller.deleteRecording(id),
    reloadRecordings: () => controller.reloadRecordings(),
    formatTime: controller.formatTime,
    screenVideoRef: controller.screenVideoRef,
  }));

  return { ...snapshot, ...operations };
}
