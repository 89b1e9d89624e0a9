// The tray menu as data: its items, when each is enabled, the two texts that
// follow the recording, the tooltip, and what each item sends.
import type { TrayLook, TrayMenuItem } from "../../platform/bridge";
import type { Platform } from "../../platform/platform";
import type { AppCommandName, RecordingActionName } from "../../recorder/protocol/types";

export type TrayInputs = {
  /** Preparing, counting down, recording or paused. */
  isBusy: boolean;
  isRecording: boolean;
  isPaused: boolean;
  /** Not busy and a save folder is set. */
  canStart: boolean;
  /** The elapsed time text, as in the recording status. */
  elapsed: string;
  /** A presenter bubble is wanted in the running recording. */
  canToggleBubbleOverlay: boolean;
  /** The main window's floating-bubble flag. */
  bubbleOverlayVisible: boolean;
};

/** What choosing an item (or pressing a hotkey) sends. */
export type TraySend = { kind: "command"; command: AppCommandName } | { kind: "action"; action: RecordingActionName };

export type TrayItemId =
  | "start-recording"
  | "stop-recording"
  | "toggle-pause"
  | "add-chapter"
  | "toggle-bubble-overlay"
  | "show-app"
  | "open-save-folder"
  | "quit";

export type TrayMenuEntry =
  { kind: "item"; id: TrayItemId; text: string; accelerator: string | null; enabled: boolean } | { kind: "separator" };

export const TRAY_ITEM_SENDS: Readonly<Record<TrayItemId, TraySend>> = {
  "start-recording": { kind: "command", command: "start-recording" },
  "stop-recording": { kind: "action", action: "finish" },
  "toggle-pause": { kind: "action", action: "toggle-pause" },
  "add-chapter": { kind: "action", action: "add-chapter" },
  "toggle-bubble-overlay": { kind: "action", action: "toggle-bubble-overlay" },
  "show-app": { kind: "command", command: "show-app" },
  "open-save-folder": { kind: "command", command: "open-save-folder" },
  quit: { kind: "command", command: "quit" },
};

export function trayItemSend(id: string): TraySend | null {
  return Object.hasOwn(TRAY_ITEM_SENDS, id) ? TRAY_ITEM_SENDS[id as TrayItemId] : null;
}

export function trayMenuEntries(inputs: TrayInputs): TrayMenuEntry[] {
  const live = inputs.isRecording || inputs.isPaused;
  const item = (id: TrayItemId, text: string, enabled: boolean, accelerator: string | null = null): TrayMenuEntry => ({
    kind: "item",
    id,
    text,
    accelerator,
    enabled,
  });
  return [
    item("start-recording", "Start Recording", inputs.canStart, "CommandOrControl+Shift+R"),
    item("stop-recording", "Stop Recording", live, "CommandOrControl+Shift+S"),
    item("toggle-pause", inputs.isPaused ? "Resume Recording" : "Pause Recording", live, "CommandOrControl+Shift+P"),
    item("add-chapter", "Add Chapter", live, "CommandOrControl+Shift+M"),
    item(
      "toggle-bubble-overlay",
      inputs.bubbleOverlayVisible ? "Hide Camera Bubble" : "Show Camera Bubble",
      inputs.canToggleBubbleOverlay,
    ),
    { kind: "separator" },
    item("show-app", "Show Kavio", true),
    item("open-save-folder", "Open Save Folder", true),
    { kind: "separator" },
    item("quit", "Quit Kavio", true),
  ];
}

export function trayTooltip(inputs: Pick<TrayInputs, "isRecording" | "isPaused" | "elapsed">): string {
  if (inputs.isPaused) return `Recording ${inputs.elapsed} · Paused`;
  if (inputs.isRecording) return `Recording ${inputs.elapsed}`;
  return "Kavio";
}

/** The icon's badge: none while idle (preparing and the countdown included). */
export function trayLook(inputs: Pick<TrayInputs, "isRecording" | "isPaused">): TrayLook {
  if (inputs.isPaused) return "paused";
  return inputs.isRecording ? "recording" : "idle";
}

/** Windows keeps the left click for the app itself; elsewhere it opens the menu. */
export function menuOpensOnLeftClick(platform: Platform): boolean {
  return platform !== "windows";
}

/** "CommandOrControl+Shift+R" as the user's keyboard names it. */
export function acceleratorText(accelerator: string, platform: Platform): string {
  return accelerator.replace("CommandOrControl", platform === "macos" ? "Cmd" : "Ctrl");
}

/**
 * The shell's menu items. The shell has no accelerator field; Qt menus show
 * whatever follows a tab in an item's text as its shortcut, right-aligned.
 */
export function shellTrayMenu(entries: TrayMenuEntry[], platform: Platform): TrayMenuItem[] {
  return entries.map((entry) => {
    if (entry.kind === "separator") return entry;
    const text = entry.accelerator ? `${entry.text}\t${acceleratorText(entry.accelerator, platform)}` : entry.text;
    return { kind: "item", id: entry.id, text, enabled: entry.enabled };
  });
}
