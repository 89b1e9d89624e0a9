// What the main window does with the actions and commands that arrive from
// the floating windows, the tray and the hotkeys. Every guard reads the
// controller's state at the moment the event arrives; anything that does not
// pass, or that no one knows, is dropped without a reply.
import type { RecordingControllerOperations, RecordingState } from "../../recorder/controller/types";
import { normalizeBubbleSize } from "../../recorder/preferences/preferences";
import { shellBridge } from "../../platform/bridge";
import { invokeHost } from "../../platform/host";
import { restoreMainWindow } from "../windows/windowHelpers";
import { isBusyState, isLiveRecordingState } from "../../recorder/protocol/status";

export type RecordingActionDeps = {
  state: RecordingState;
  /** Chapters of the running recording so far. */
  chapterCount: number;
  controller: Pick<
    RecordingControllerOperations,
    "togglePause" | "stop" | "addChapter" | "switchView" | "toggleCamera"
  >;
  /** The floating-bubble flag's setter, React style. */
  setShowBubbleOverlay: (update: (visible: boolean) => boolean) => void;
  /** Stores the preference and tells the controller (the same operation as the recorder page's). */
  setBubbleSize: (size: number) => void;
};

export type AppCommandDeps = {
  /** Idle and a save folder is set. */
  canStart: boolean;
  /** Starts exactly as the recorder page's start button does. */
  startRecording: () => void;
  saveFolder: string;
};

const VIEW_CHAPTER_LABELS = { webcam: "Camera view", screen: "Screen view" } as const;

/** Switches the view and marks the cut with a chapter, so the viewer can jump between views. */
export function switchViewWithChapter(
  controller: Pick<RecordingControllerOperations, "switchView" | "addChapter">,
): void {
  const layout = controller.switchView();
  if (layout) controller.addChapter(VIEW_CHAPTER_LABELS[layout]);
}

export function nextChapterLabel(chapterCount: number): string {
  return `Chapter ${chapterCount + 1}`;
}

function readAction(payload: unknown): { action: string; size?: unknown } | null {
  if (typeof payload !== "object" || payload === null) return null;
  const { action, size } = payload as Record<string, unknown>;
  return typeof action === "string" ? { action, size } : null;
}

export function handleRecordingAction(payload: unknown, deps: RecordingActionDeps): void {
  const received = readAction(payload);
  if (!received) return;
  const live = isLiveRecordingState(deps.state);
  const { controller } = deps;
  switch (received.action) {
    case "toggle-pause":
      if (live) controller.togglePause();
      return;
    case "finish":
      if (isBusyState(deps.state)) controller.stop();
      return;
    case "add-chapter":
      if (live) controller.addChapter(nextChapterLabel(deps.chapterCount));
      return;
    case "switch-view":
      if (live) switchViewWithChapter(controller);
      return;
    case "toggle-camera":
      if (live) controller.toggleCamera();
      return;
    case "hide-bubble-overlay":
      deps.setShowBubbleOverlay(() => false);
      return;
    case "show-bubble-overlay":
      deps.setShowBubbleOverlay(() => true);
      return;
    case "toggle-bubble-overlay":
      deps.setShowBubbleOverlay((visible) => !visible);
      return;
    case "set-bubble-size":
      // Another window sent it: a size that is not a number is not stored.
      if (typeof received.size === "number" && Number.isFinite(received.size)) {
        deps.setBubbleSize(normalizeBubbleSize(received.size));
      }
      return;
  }
}

export function handleAppCommand(command: string, deps: AppCommandDeps): void {
  switch (command) {
    case "start-recording":
      if (deps.canStart) deps.startRecording();
      return;
    case "show-app":
      restoreMainWindow().catch((error: unknown) => console.error("Could not show Kavio", error));
      return;
    case "open-save-folder":
      // A folder that cannot be opened is not worth a message.
      if (deps.saveFolder)
        shellBridge()
          ?.opener.openPath(deps.saveFolder)
          .catch(() => {});
      return;
    case "quit":
      invokeHost("quit_app").catch((error: unknown) => console.error("Could not quit", error));
      return;
  }
}
