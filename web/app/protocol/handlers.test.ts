import { afterEach, describe, expect, it, vi } from "vitest";
import type { RecordingState } from "../../recorder/controller/types";
import { installFakeBridge, uninstallFakeBridge } from "../../platform/testing/fakeBridge";
import { handleAppCommand, handleRecordingAction, type RecordingActionDeps } from "./handlers";

afterEach(() => uninstallFakeBridge());

function actionDeps(state: RecordingState, switchedTo: "screen" | "webcam" | null = "webcam") {
  let overlay = true;
  const deps = {
    state,
    chapterCount: 2,
    controller: {
      togglePause: vi.fn(),
      stop: vi.fn(),
      addChapter: vi.fn(),
      switchView: vi.fn(() => switchedTo),
      toggleCamera: vi.fn(() => true),
    },
    setShowBubbleOverlay: vi.fn((update: (visible: boolean) => boolean) => {
      overlay = update(overlay);
    }),
    setBubbleSize: vi.fn(),
  } satisfies RecordingActionDeps;
  return { deps, overlay: () => overlay };
}

const ALL_STATES: RecordingState[] = ["idle", "preparing", "countdown", "recording", "paused"];

describe("recording actions", () => {
  it.each([
    ["toggle-pause", "togglePause", ["recording", "paused"]],
    ["finish", "stop", ["preparing", "countdown", "recording", "paused"]],
    ["add-chapter", "addChapter", ["recording", "paused"]],
    ["switch-view", "switchView", ["recording", "paused"]],
    ["toggle-camera", "toggleCamera", ["recording", "paused"]],
  ] as const)("%s calls %s only in %j", (action, operation, allowed) => {
    for (const state of ALL_STATES) {
      const { deps } = actionDeps(state);
      handleRecordingAction({ action }, deps);
      expect(deps.controller[operation].mock.calls.length, state).toBe(
        (allowed as readonly string[]).includes(state) ? 1 : 0,
      );
    }
  });

  it("numbers a new chapter after the ones so far", () => {
    const { deps } = actionDeps("paused");
    handleRecordingAction({ action: "add-chapter" }, deps);
    expect(deps.controller.addChapter).toHaveBeenCalledWith("Chapter 3");
  });

  it.each([
    ["webcam", ["Camera view"]],
    ["screen", ["Screen view"]],
    [null, []],
  ] as const)("marks a switch to %s with a chapter", (layout, chapters) => {
    const { deps } = actionDeps("recording", layout);
    handleRecordingAction({ action: "switch-view" }, deps);
    expect(deps.controller.addChapter.mock.calls.map(([label]) => label)).toEqual(chapters);
  });

  it.each([
    ["hide-bubble-overlay", true, false],
    ["show-bubble-overlay", false, true],
    ["toggle-bubble-overlay", true, false],
  ] as const)("%s in any state sets the floating-bubble flag from %s to %s", (action, _before, after) => {
    for (const state of ALL_STATES) {
      const { deps, overlay } = actionDeps(state);
      if (action === "show-bubble-overlay") deps.setShowBubbleOverlay(() => false);
      handleRecordingAction({ action }, deps);
      expect(overlay()).toBe(after);
    }
  });

  it("toggles the floating-bubble flag back and forth", () => {
    const { deps, overlay } = actionDeps("recording");
    handleRecordingAction({ action: "toggle-bubble-overlay" }, deps);
    handleRecordingAction({ action: "toggle-bubble-overlay" }, deps);
    expect(overlay()).toBe(true);
  });

  it.each([
    [0.4, 0.4],
    [0.9, 0.48],
    [0.1234, 0.123],
  ])("stores a bubble size of %s as %s", (size, stored) => {
    const { deps } = actionDeps("idle");
    handleRecordingAction({ action: "set-bubble-size", size }, deps);
    expect(deps.setBubbleSize).toHaveBeenCalledWith(stored);
  });

  it.each([
    { action: "set-bubble-size" },
    { action: "set-bubble-size", size: "big" },
    { action: "dance" },
    null,
    "finish",
    { size: 2 },
  ])("drops %j without touching anything", (payload) => {
    const { deps } = actionDeps("recording");
    handleRecordingAction(payload, deps);
    expect(deps.setBubbleSize).not.toHaveBeenCalled();
    expect(deps.setShowBubbleOverlay).not.toHaveBeenCalled();
    for (const operation of Object.values(deps.controller)) expect(operation).not.toHaveBeenCalled();
  });
});

describe("app commands", () => {
  it.each([
    [true, 1],
    [false, 0],
  ])("start-recording with canStart %s starts %i time(s)", (canStart, starts) => {
    const startRecording = vi.fn();
    handleAppCommand("start-recording", { canStart, startRecording, saveFolder: "/videos" });
    expect(startRecording).toHaveBeenCalledTimes(starts);
  });

  it.each([
    ["/home/ana/Videos/Mirelo", ["/home/ana/Videos/Mirelo"]],
    ["", []],
  ])("open-save-folder with folder %j opens %j", async (saveFolder, opened) => {
    const fake = installFakeBridge();
    handleAppCommand("open-save-folder", { canStart: false, startRecording: vi.fn(), saveFolder });
    await Promise.resolve();
    expect(fake.openedPaths).toEqual(opened);
  });

  it("quit asks the host to quit, also during a recording", async () => {
    const fake = installFakeBridge({ commands: { quit_app: () => null } });
    handleAppCommand("quit", { canStart: false, startRecording: vi.fn(), saveFolder: "/videos" });
    expect(fake.invocations.map((call) => call.command)).toEqual(["quit_app"]);
  });

  it("show-app restores and focuses the main window", async () => {
    const fake = installFakeBridge({ windows: { main: { visible: false } } });
    handleAppCommand("show-app", { canStart: false, startRecording: vi.fn(), saveFolder: "" });
    await vi.waitFor(() => expect(fake.windowCalls.at(-1)?.operation).toBe("setFocus"));
    expect(fake.windows.main).toMatchObject({ visible: true, size: { width: 900, height: 680 } });
  });

  it("ignores an unknown command", () => {
    const startRecording = vi.fn();
    const fake = installFakeBridge();
    handleAppCommand("format-disk", { canStart: true, startRecording, saveFolder: "/videos" });
    expect(startRecording).not.toHaveBeenCalled();
    expect(fake.invocations).toEqual([]);
  });
});
