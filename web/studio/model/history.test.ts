import {
  applySnapshot,
  canRedo,
  canUndo,
  currentEntry,
  differsFromCurrent,
  HISTORY_CAPACITY,
  recordEdit,
  reviseCurrent,
  snapshotOf,
  startHistory,
  stepBack,
  stepForward,
  type History,
} from "./history";
import { setVolume } from "./settings";
import { makeProject } from "./testing/fixtures";

const volumes = (history: History) => history.entries.map((entry) => entry.volume);

/** The loaded project at volume 0, then one recorded edit per volume given. */
function editedHistory(...edits: number[]): History {
  let project = makeProject({ volume: 0 });
  let history = startHistory(project);
  for (const volume of edits) {
    project = setVolume(project, volume);
    history = recordEdit(history, project);
  }
  return history;
}

describe("undo history", () => {
  it("starts with the loaded state and nothing to undo or redo", () => {
    const history = startHistory(makeProject());
    expect(history.pointer).toBe(0);
    expect([canUndo(history), canRedo(history)]).toEqual([false, false]);
  });

  it("steps back and forward within bounds", () => {
    const history = editedHistory(0.5, 1);
    expect(currentEntry(stepBack(history)).volume).toBe(0.5);
    expect(currentEntry(stepBack(stepBack(history))).volume).toBe(0);
    expect(stepBack(stepBack(stepBack(history))).pointer).toBe(0);
    expect(stepForward(history)).toBe(history);
    expect(canRedo(stepBack(history))).toBe(true);
  });

  it("drops the redo steps when an edit is recorded after an undo", () => {
    const undone = stepBack(stepBack(editedHistory(0.5, 1)));
    const branched = recordEdit(undone, makeProject({ volume: 2 }));
    expect(volumes(branched)).toEqual([0, 2]);
    expect(canRedo(branched)).toBe(false);
  });

  it.each([
    [59, [0, ...Array.from({ length: 59 }, (_, i) => (i + 1) / 100)]],
    [60, Array.from({ length: 60 }, (_, i) => (i + 1) / 100)],
    [61, Array.from({ length: 60 }, (_, i) => (i + 2) / 100)],
  ])("after %s edits holds the latest states up to its capacity", (count, expected) => {
    const history = editedHistory(...Array.from({ length: count }, (_, i) => (i + 1) / 100));
    expect(history.entries).toHaveLength(Math.min(count + 1, HISTORY_CAPACITY));
    expect(volumes(history)).toEqual(expected);
    expect(history.pointer).toBe(history.entries.length - 1);
    let oldest = history;
    while (canUndo(oldest)) oldest = stepBack(oldest);
    expect(currentEntry(oldest).volume).toBe(expected[0]);
  });

  it("snapshots share unchanged parts with the project instead of copying them", () => {
    const project = makeProject();
    const edited = setVolume(project, 0.3);
    const [before, after] = recordEdit(startHistory(project), edited).entries;
    expect(after.textLayers).toBe(before.textLayers);
    expect(after.effects).toBe(before.effects);
    expect(snapshotOf(edited)).not.toHaveProperty("recordingId");
    expect(snapshotOf(edited)).not.toHaveProperty("updatedAt");
  });

  it("applies a snapshot's fields to the live project with the new change time", () => {
    const project = makeProject({ volume: 0.2 });
    const restored = applySnapshot(project, snapshotOf(makeProject({ volume: 1.7 })), 99);
    expect(restored).toMatchObject({ recordingId: project.recordingId, volume: 1.7, updatedAt: 99 });
  });

  it("tells a drag in progress from a recorded state, and revises the current entry in place", () => {
    const project = makeProject();
    const history = startHistory(project);
    expect(differsFromCurrent(history, { ...project, updatedAt: 5 })).toBe(false);
    expect(differsFromCurrent(history, setVolume(project, 0.5))).toBe(true);
    const revised = reviseCurrent(history, { mediaAssets: [] });
    expect(revised.entries).toHaveLength(1);
    expect(currentEntry(revised).mediaAssets).toEqual([]);
  });
});
