// The main window's one preferences store as a React hook. The stored record is
// read synchronously while the store is created, so the first render already
// shows the user's choices instead of flashing the defaults.
import { useCallback, useEffect, useState } from "react";
import { loadPreferences, writePreferences, type RecordingPreferences } from "./preferences";

export type PreferencesStore = {
  preferences: RecordingPreferences;
  /** Merges the fields over the current record; callers pass valid values. */
  patch: (fields: Partial<RecordingPreferences>) => void;
  loaded: boolean;
};

function browserStorage(): Storage | null {
  return typeof window === "undefined" ? null : window.localStorage;
}

export function usePreferencesStore(storage: Storage | null = browserStorage()): PreferencesStore {
  const [state, setState] = useState(() => ({
    preferences: storage ? loadPreferences(storage) : null,
  }));
  const preferences = state.preferences;

  // Runs once after loading (so a normalised record replaces what was stored)
  // and after every change; failures to write are deliberately not caught.
  useEffect(() => {
    if (storage && preferences) writePreferences(storage, preferences);
  }, [storage, preferences]);

  const patch = useCallback((fields: Partial<RecordingPreferences>) => {
    setState((current) => (current.preferences ? { preferences: { ...current.preferences, ...fields } } : current));
  }, []);

  return {
    preferences: preferences ?? loadPreferences({ getItem: () => null }),
    patch,
    loaded: preferences !== null,
  };
}
