// Sending and receiving the four cross-window events. The shell delivers every
// emit to every listening window, the sender included. Outside the host there
// is no one to talk to: sends do nothing and listeners never fire.
import { shellBridge } from "../../platform/bridge";
import {
  APP_COMMAND_EVENT,
  RECORDING_ACTION_EVENT,
  RECORDING_STATUS_EVENT,
  RECORDING_STATUS_REQUEST_EVENT,
  type AppCommand,
  type AppCommandName,
  type RecordingAction,
  type RecordingActionName,
  type RecordingStatus,
} from "./types";

export type Unsubscribe = () => void;

const nothingToUndo: Unsubscribe = () => {};

export async function publishStatus(status: RecordingStatus): Promise<void> {
  await shellBridge()?.emit(RECORDING_STATUS_EVENT, status);
}

/**
 * Listens first and asks second, so the main window's answer cannot slip past
 * a window that starts (or reloads) in the middle of a recording. When the
 * request cannot be sent the listener is removed and the failure passed on.
 */
export async function subscribeStatus(handler: (status: RecordingStatus) => void): Promise<Unsubscribe> {
  const bridge = shellBridge();
  if (!bridge) return nothingToUndo;
  const unlisten = bridge.listen<RecordingStatus>(RECORDING_STATUS_EVENT, handler);
  try {
    await bridge.emit(RECORDING_STATUS_REQUEST_EVENT);
  } catch (error) {
    unlisten();
    throw error;
  }
  return unlisten;
}

/** The main window's side of the request: each one is handed to `answer`. */
export function onStatusRequest(answer: () => void): Unsubscribe {
  return shellBridge()?.listen(RECORDING_STATUS_REQUEST_EVENT, answer) ?? nothingToUndo;
}

export async function sendAction(action: RecordingActionName | RecordingAction): Promise<void> {
  const payload = typeof action === "string" ? { action } : action;
  await shellBridge()?.emit(RECORDING_ACTION_EVENT, payload);
}

export function onAction(handler: (action: RecordingAction) => void): Unsubscribe {
  return shellBridge()?.listen<RecordingAction>(RECORDING_ACTION_EVENT, handler) ?? nothingToUndo;
}

export async function sendAppCommand(command: AppCommandName): Promise<void> {
  const payload: AppCommand = { command };
  await shellBridge()?.emit(APP_COMMAND_EVENT, payload);
}

export function onAppCommand(handler: (command: string) => void): Unsubscribe {
  return (
    shellBridge()?.listen<AppCommand | null>(APP_COMMAND_EVENT, (payload) => {
      if (payload && typeof payload.command === "string") handler(payload.command);
    }) ?? nothingToUndo
  );
}
