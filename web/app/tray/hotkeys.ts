// The four system-wide hotkeys. They send the same events as the tray menu but
// ignore its enabled states: the main window's guards decide (so the stop
// hotkey also cancels a start during the countdown).
import type { ShellShortcuts } from "../../platform/bridge";
import type { TraySend } from "./trayMenu";

export const GLOBAL_HOTKEYS: ReadonlyArray<{ accelerator: string; sends: TraySend }> = [
  { accelerator: "CommandOrControl+Shift+R", sends: { kind: "command", command: "start-recording" } },
  { accelerator: "CommandOrControl+Shift+S", sends: { kind: "action", action: "finish" } },
  { accelerator: "CommandOrControl+Shift+P", sends: { kind: "action", action: "toggle-pause" } },
  { accelerator: "CommandOrControl+Shift+M", sends: { kind: "action", action: "add-chapter" } },
];

/**
 * Registers each hotkey on its own, so one that another application holds
 * does not cost the user the other three. Gives the failures, if any.
 */
export async function registerGlobalHotkeys(
  shortcuts: ShellShortcuts,
  send: (what: TraySend) => void,
): Promise<unknown[]> {
  const results = await Promise.allSettled(
    GLOBAL_HOTKEYS.map(({ accelerator, sends }) => shortcuts.register(accelerator, () => send(sends))),
  );
  return results.flatMap((result) => (result.status === "rejected" ? [result.reason] : []));
}
