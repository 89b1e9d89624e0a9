// A recorder page wired as the shell wires it, with its preferences and the
// selected target held here so tests can read what the page changed.
import { useState } from "react";
import { DEFAULT_PREFERENCES, type RecordingPreferences } from "../preferences/preferences";
import { HomeRecorderPage } from "./HomeRecorderPage";

export type PageRecord = {
  preferences: RecordingPreferences;
  selectedId: string;
  selections: string[];
  starts: number;
};

export function RecorderPageHarness({
  initial = {},
  selectedId = "",
  isBusy = false,
  record,
}: {
  initial?: Partial<RecordingPreferences>;
  selectedId?: string;
  isBusy?: boolean;
  record: PageRecord;
}) {
  const [preferences, setPreferences] = useState<RecordingPreferences>({ ...DEFAULT_PREFERENCES, ...initial });
  const [selected, setSelected] = useState(selectedId);
  record.preferences = preferences;
  record.selectedId = selected;
  return (
    <HomeRecorderPage
      preferences={preferences}
      onChange={(fields) => setPreferences((current) => ({ ...current, ...fields }))}
      onStart={() => {
        record.starts += 1;
      }}
      isBusy={isBusy}
      selectedNativeSourceId={selected}
      onSelectNativeSource={(id) => {
        record.selections.push(id);
        setSelected(id);
      }}
    />
  );
}

export function newPageRecord(): PageRecord {
  return { preferences: { ...DEFAULT_PREFERENCES }, selectedId: "", selections: [], starts: 0 };
}

/** A promise the test settles when it wants, to order host answers. */
export function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((settle, fail) => {
    resolve = settle;
    reject = fail;
  });
  return { promise, resolve, reject };
}

export const tile = (id: string, name = id) => ({ id, name, kind: "display", thumbnail: null });
