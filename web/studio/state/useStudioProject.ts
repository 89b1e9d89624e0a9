import { useEffect, useMemo, useState, useSyncExternalStore } from "react";
import type { StudioProjectOperations } from "./projectOperations";
import { StudioProjectStore, type StoreOptions } from "./studioProjectStore";
import type { StudioProjectState, StudioRecording } from "./types";

export type StudioProjectController = StudioProjectState & StudioProjectOperations;

/**
 * The project of the recording being edited, its selection and history, and
 * every operation on it. Another recording gets a fresh store; whatever the
 * previous one was still loading is dropped.
 *
 * `sourceDuration` is the duration operations clamp to: the listed one at
 * first, the video's exact one once it is known. `options` (storage, clock)
 * are read when the store for a recording is made.
 */
export function useStudioProject(
  recording: StudioRecording,
  sourceDuration: number,
  options?: StoreOptions,
): StudioProjectController {
  // The store belongs to the recording id; a new recording object for the same id keeps it.
  // Held as state, not a memo, because React may drop a memo and the history with it.
  const [ownStore, setOwnStore] = useState(() => new StudioProjectStore(recording, options));
  let store = ownStore;
  if (store.recordingId !== recording.id) {
    store = new StudioProjectStore(recording, options);
    setOwnStore(store);
  }

  useEffect(() => {
    void store.open();
    return () => void store.close();
  }, [store]);

  useEffect(() => store.setSourceDuration(sourceDuration), [store, sourceDuration]);

  const state = useSyncExternalStore(store.subscribe, store.getSnapshot);
  return useMemo(() => ({ ...state, ...store.operations }), [state, store]);
}
