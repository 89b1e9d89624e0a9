// A bare page that drives the real recording controller, so the browser tests
// record with the webview's own media stack. The test server plays the host.
import { RecordingController } from "../../../web/recorder/controller/RecordingController";
import { requestFromPreferences } from "../../../web/recorder/controller/requestFromPreferences";
import { DEFAULT_PREFERENCES, type RecordingPreferences } from "../../../web/recorder/preferences/preferences";
import type { SavedRecording } from "../../../web/recordings/types";

export type Scenario = {
  preferences: Partial<RecordingPreferences>;
  /** Recorded time after the countdown. */
  recordMs: number;
  /** Hide the floating bubble window, so the bubble is painted into the video. */
  hideFloatingBubble?: boolean;
  /** Switch to the camera view at this moment of the recording. */
  switchViewAtMs?: number;
};

export type ScenarioResult = {
  saved: Pick<SavedRecording, "id" | "name" | "filePath" | "duration" | "sizeMB" | "chapters"> | null;
  error: string | null;
  recordedAudioTracks: number;
  recordedVideoSize: { width: number; height: number } | null;
};

const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));
const saveFolder = new URLSearchParams(location.search).get("folder") ?? "";

async function record(scenario: Scenario): Promise<ScenarioResult> {
  const originalRecorder = window.MediaRecorder;
  let recordedStream: MediaStream | null = null;
  // Watches what reaches the encoder without changing it; set before the
  // controller exists, which picks the recorder up when it is created.
  window.MediaRecorder = class extends originalRecorder {
    constructor(stream: MediaStream, options?: MediaRecorderOptions) {
      super(stream, options);
      recordedStream = stream;
    }
  };

  let ready!: (recording: SavedRecording) => void;
  const saved = new Promise<SavedRecording>((resolve) => (ready = resolve));
  const controller = new RecordingController({ saveFolder, onRecordingReady: (recording) => ready(recording) });
  const hidden = document.createElement("video");
  hidden.muted = true;
  document.body.append(hidden);
  controller.screenVideoRef.current = hidden;

  try {
    await controller.start(requestFromPreferences({ ...DEFAULT_PREFERENCES, ...scenario.preferences, saveFolder }, null));
    if (controller.getSnapshot().state !== "recording") {
      return { saved: null, error: controller.getSnapshot().error, recordedAudioTracks: 0, recordedVideoSize: null };
    }
    if (scenario.hideFloatingBubble) controller.setLiveOverlayVisible(false);
    if (scenario.switchViewAtMs !== undefined) {
      await sleep(scenario.switchViewAtMs);
      controller.switchView();
      await sleep(scenario.recordMs - scenario.switchViewAtMs);
    } else {
      await sleep(scenario.recordMs);
    }
    const stream = recordedStream as MediaStream | null;
    const settings = stream?.getVideoTracks()[0]?.getSettings();
    const recordedAudioTracks = stream?.getAudioTracks().length ?? 0;
    controller.stop();
    const outcome = await Promise.race([saved, waitForFailure(controller)]);
    return {
      saved: outcome
        ? {
            id: outcome.id,
            name: outcome.name,
            filePath: outcome.filePath,
            duration: outcome.duration,
            sizeMB: outcome.sizeMB,
            chapters: outcome.chapters,
          }
        : null,
      error: controller.getSnapshot().error,
      recordedAudioTracks,
      recordedVideoSize: settings?.width ? { width: settings.width, height: settings.height ?? 0 } : null,
    };
  } finally {
    window.MediaRecorder = originalRecorder;
    controller.dispose();
    hidden.remove();
  }
}

/** Resolves with null once the controller shows an error after finishing. */
function waitForFailure(controller: RecordingController): Promise<null> {
  return new Promise((resolve) => {
    const check = () => {
      const { state, error } = controller.getSnapshot();
      if (state === "idle" && error && error !== "micDenied" && error !== "camDenied") resolve(null);
    };
    controller.subscribe(check);
  });
}

declare global {
  interface Window {
    kavioHarness: { record(scenario: Scenario): Promise<ScenarioResult> };
  }
}

window.kavioHarness = { record };
