import { useEffect, useMemo, useSyncExternalStore } from "react";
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
  const store = useMemo(() => new StudioProjectStore(recording, options), [recording.id]);

  useEffect(() => {
    void store.open();
    return () => void store.close();
  }, [store]);

  useEffect(() => store.setSourceDuration(sourceDuration), [store, sourceDuration]);

  const state = useSyncExternalStore(store.subscribe, store.getSnapshot);
  return useMemo(() => ({ ...state, ...store.operations }), [state, store]);
}
