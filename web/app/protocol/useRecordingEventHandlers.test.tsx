import { renderHook } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { installFakeBridge, uninstallFakeBridge } from "../../platform/testing/fakeBridge";
import { sendAction, sendAppCommand } from "../../recorder/protocol/events";
import type { AppCommandDeps, RecordingActionDeps } from "./handlers";
import { useRecordingEventHandlers } from "./useRecordingEventHandlers";

afterEach(() => uninstallFakeBridge());

function deps(state: RecordingActionDeps["state"], canStart: boolean) {
  const actionDeps: RecordingActionDeps = {
    state,
    chapterCount: 0,
    controller: {
      togglePause: vi.fn(),
      stop: vi.fn(),
      addChapter: vi.fn(),
      switchView: vi.fn(() => null),
      toggleCamera: vi.fn(() => true),
    },
    setShowBubbleOverlay: vi.fn(),
    setBubbleSize: vi.fn(),
  };
  const commandDeps: AppCommandDeps = { canStart, startRecording: vi.fn(), saveFolder: "/videos" };
  return { actionDeps, commandDeps };
}

describe("main window event handlers", () => {
  it("apply the guards with the state at the time the event arrives", async () => {
    installFakeBridge();
    const idle = deps("idle", true);
    const { rerender } = renderHook((current) => useRecordingEventHandlers(current.actionDeps, current.commandDeps), {
      initialProps: idle,
    });
    const recording = deps("recording", false);
    rerender(recording);

    await sendAction("add-chapter");
    await sendAppCommand("start-recording");
    expect(recording.actionDeps.controller.addChapter).toHaveBeenCalledWith("Chapter 1");
    expect(idle.actionDeps.controller.addChapter).not.toHaveBeenCalled();
    expect(recording.commandDeps.startRecording).not.toHaveBeenCalled();
    expect(idle.commandDeps.startRecording).not.toHaveBeenCalled();
  });

  it("stop listening with the page", async () => {
    installFakeBridge();
    const current = deps("recording", true);
    const { unmount } = renderHook(() => useRecordingEventHandlers(current.actionDeps, current.commandDeps));
    unmount();
    await sendAction("toggle-pause");
    expect(current.actionDeps.controller.togglePause).not.toHaveBeenCalled();
  });
});
