// What the library does beyond showing: delete to the Trash with a short
// chance to undo, delete for good only after asking (when no Trash can take
// the file), and rename. The list itself stays the controller's.
import { useCallback, useEffect, useRef, useState } from "react";
import type { DeleteOutcome } from "../recordings/types";
import { hostDeleteRecordingForGood, hostRenameRecording, hostRestoreRecording } from "../recordings/recordings";
import type { SavedRecording } from "../recordings/types";

/** How long "Moved to Trash" offers its Undo. */
export const UNDO_WINDOW_MS = 6_000;
/** A second press this soon after a delete is the rest of a double click, not a new delete. */
export const REPEAT_PRESS_MS = 500;

export type LibraryControllerPart = {
  recordings: readonly SavedRecording[];
  deleteRecording(id: string): Promise<DeleteOutcome>;
  reloadRecordings(): Promise<void>;
};

export type TrashedNotice = { id: string; name: string };

export function useLibraryActions(saveFolder: string, controller: LibraryControllerPart) {
  const [trashed, setTrashed] = useState<TrashedNotice | null>(null);
  // The last failure of these actions, shown in the library until the next action.
  const [problem, setProblem] = useState<string | null>(null);
  const onError = useCallback((text: string) => {
    console.error(text);
    setProblem(text);
  }, []);
  const [confirming, setConfirming] = useState<TrashedNotice | null>(null);
  const lastDeletePress = useRef(-Infinity);

  // The notice goes by itself after a while; a later delete replaces it.
  useEffect(() => {
    if (!trashed) return;
    const timer = setTimeout(() => setTrashed(null), UNDO_WINDOW_MS);
    return () => clearTimeout(timer);
  }, [trashed]);

  const deleteRecording = useCallback(
    async (id: string) => {
      const now = performance.now();
      if (now - lastDeletePress.current < REPEAT_PRESS_MS) return;
      lastDeletePress.current = now;
      setProblem(null);
      const name = controller.recordings.find((recording) => recording.id === id)?.name ?? "";
      const outcome = await controller.deleteRecording(id);
      if (outcome === "trashed") setTrashed({ id, name });
      if (outcome === "trashUnavailable") setConfirming({ id, name });
    },
    [controller],
  );

  const undo = useCallback(async () => {
    if (!trashed) return;
    setTrashed(null);
    try {
      await hostRestoreRecording(saveFolder, trashed.id);
    } catch (reason) {
      onError(`Could not bring back ${trashed.name}: ${String(reason)}`);
    }
    await controller.reloadRecordings();
  }, [trashed, saveFolder, controller, onError]);

  const deleteForGood = useCallback(async () => {
    if (!confirming) return;
    setConfirming(null);
    try {
      await hostDeleteRecordingForGood(saveFolder, confirming.id);
    } catch (reason) {
      onError(`Could not delete ${confirming.name}: ${String(reason)}`);
    }
    await controller.reloadRecordings();
  }, [confirming, saveFolder, controller, onError]);

  const rename = useCallback(
    async (id: string, name: string) => {
      try {
        await hostRenameRecording(saveFolder, id, name);
      } catch (reason) {
        onError(`Could not rename the recording: ${String(reason)}`);
      }
      await controller.reloadRecordings();
    },
    [saveFolder, controller, onError],
  );

  return {
    problem,
    deleteRecording,
    trashed,
    undo,
    dismissTrashed: () => setTrashed(null),
    confirming,
    deleteForGood,
    cancelDeleteForGood: () => setConfirming(null),
    rename,
  };
}

export type LibraryActions = ReturnType<typeof useLibraryActions>;
