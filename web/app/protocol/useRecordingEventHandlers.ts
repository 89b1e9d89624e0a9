// The main window's listeners for actions and commands. They are installed
// once and read the latest dependencies at delivery time: renewing listeners
// on every render would leave gaps in which an event from the tray or a
// hotkey could be lost.
import { useEffect, useRef } from "react";
import { onAction, onAppCommand } from "../../recorder/protocol/events";
import { handleAppCommand, handleRecordingAction, type AppCommandDeps, type RecordingActionDeps } from "./handlers";

export function useRecordingEventHandlers(actionDeps: RecordingActionDeps, commandDeps: AppCommandDeps): void {
  const latest = useRef({ actionDeps, commandDeps });
  latest.current = { actionDeps, commandDeps };

  useEffect(() => {
    const stopActions = onAction((action) => handleRecordingAction(action, latest.current.actionDeps));
    const stopCommands = onAppCommand((command) => handleAppCommand(command, latest.current.commandDeps));
    return () => {
      stopActions();
      stopCommands();
    };
  }, []);
}
