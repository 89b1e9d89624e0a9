import { describe, expect, it } from "vitest";
import {
  menuOpensOnLeftClick,
  shellTrayMenu,
  trayItemSend,
  trayLook,
  trayMenuEntries,
  trayTooltip,
  type TrayInputs,
} from "./trayMenu";

const idle: TrayInputs = {
  isBusy: false,
  isRecording: false,
  isPaused: false,
  canStart: true,
  elapsed: "00:00",
  canToggleBubbleOverlay: false,
  bubbleOverlayVisible: true,
};

/** Each item as "text" when enabled and "(text)" when disabled; separators as "—". */
function shown(inputs: Partial<TrayInputs>) {
  return trayMenuEntries({ ...idle, ...inputs }).map((entry) =>
    entry.kind === "separator" ? "—" : entry.enabled ? entry.text : `(${entry.text})`,
  );
}

describe("tray menu by recording state", () => {
  it.each([
    [
      "idle with a folder",
      {},
      ["Start Recording", "(Stop Recording)", "(Pause Recording)", "(Add Chapter)", "(Hide Camera Bubble)"],
    ],
    [
      "idle without a folder",
      { canStart: false },
      ["(Start Recording)", "(Stop Recording)", "(Pause Recording)", "(Add Chapter)", "(Hide Camera Bubble)"],
    ],
    [
      "counting down with a bubble",
      { isBusy: true, canStart: false, canToggleBubbleOverlay: true },
      ["(Start Recording)", "(Stop Recording)", "(Pause Recording)", "(Add Chapter)", "Hide Camera Bubble"],
    ],
    [
      "recording without a bubble",
      { isBusy: true, isRecording: true, canStart: false },
      ["(Start Recording)", "Stop Recording", "Pause Recording", "Add Chapter", "(Hide Camera Bubble)"],
    ],
    [
      "paused with the bubble hidden",
      { isBusy: true, isPaused: true, canStart: false, canToggleBubbleOverlay: true, bubbleOverlayVisible: false },
      ["(Start Recording)", "Stop Recording", "Resume Recording", "Add Chapter", "Show Camera Bubble"],
    ],
  ])("%s", (_case, inputs, recordingItems) => {
    expect(shown(inputs)).toEqual([...recordingItems, "—", "Show Kavio", "Open Save Folder", "—", "Quit Kavio"]);
  });

  it("names the four hotkeys on their items", () => {
    const accelerators = trayMenuEntries(idle).flatMap((entry) =>
      entry.kind === "item" && entry.accelerator ? [[entry.id, entry.accelerator]] : [],
    );
    expect(accelerators).toEqual([
      ["start-recording", "CommandOrControl+Shift+R"],
      ["stop-recording", "CommandOrControl+Shift+S"],
      ["toggle-pause", "CommandOrControl+Shift+P"],
      ["add-chapter", "CommandOrControl+Shift+M"],
    ]);
  });

  it.each([
    ["linux", "Start Recording\tCtrl+Shift+R"],
    ["macos", "Start Recording\tCmd+Shift+R"],
  ] as const)("on %s the shell's item reads %j", (platform, text) => {
    const [start, , , , bubble] = shellTrayMenu(trayMenuEntries(idle), platform);
    expect(start).toEqual({ kind: "item", id: "start-recording", text, enabled: true });
    expect(bubble).toEqual({ kind: "item", id: "toggle-bubble-overlay", text: "Hide Camera Bubble", enabled: false });
  });
});

describe("tray tooltip", () => {
  it.each([
    [{}, "Kavio"],
    [{ isBusy: true, elapsed: "00:00" }, "Kavio"],
    [{ isBusy: true, isRecording: true, elapsed: "00:42" }, "Recording 00:42"],
    [{ isBusy: true, isPaused: true, elapsed: "01:02:03" }, "Recording 01:02:03 · Paused"],
  ])("%o reads %j", (inputs, tooltip) => {
    expect(trayTooltip({ ...idle, ...inputs })).toBe(tooltip);
  });
});

describe("what the items send", () => {
  it.each([
    ["start-recording", { kind: "command", command: "start-recording" }],
    ["stop-recording", { kind: "action", action: "finish" }],
    ["toggle-pause", { kind: "action", action: "toggle-pause" }],
    ["add-chapter", { kind: "action", action: "add-chapter" }],
    ["toggle-bubble-overlay", { kind: "action", action: "toggle-bubble-overlay" }],
    ["show-app", { kind: "command", command: "show-app" }],
    ["open-save-folder", { kind: "command", command: "open-save-folder" }],
    ["quit", { kind: "command", command: "quit" }],
    ["toString", null],
    ["eject", null],
  ])("%s sends %o", (id, sends) => {
    expect(trayItemSend(id)).toEqual(sends);
  });
});

describe("tray icon", () => {
  it.each([
    [{}, "idle"],
    [{ isBusy: true }, "idle"],
    [{ isBusy: true, isRecording: true }, "recording"],
    [{ isBusy: true, isPaused: true }, "paused"],
  ])("%o shows the %s look", (inputs, look) => {
    expect(trayLook({ ...idle, ...inputs })).toBe(look);
  });

  it.each([
    ["linux", true],
    ["macos", true],
    ["windows", false],
  ] as const)("on %s a left click opens the menu: %s", (platform, opens) => {
    expect(menuOpensOnLeftClick(platform)).toBe(opens);
  });
});
