// The store against a real IndexedDB implementation.
import type { StoredProject } from "../model/project";
import { PROJECT_STORE, runTransaction } from "../persistence/database";
import { readProject, saveProject } from "../persistence/projects";
import { listMedia } from "../persistence/media";
import { indexedDbStudioStorage, type StudioStorage } from "../persistence/storage";
import { makeFile, freshIndexedDbForEachTest } from "../persistence/testing";
import { StudioProjectStore } from "./studioProjectStore";
import type { StudioRecording } from "./types";
import { makeRecording } from "./testing";

freshIndexedDbForEachTest();
beforeEach(() => vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "Date"] }));
afterEach(() => vi.useRealTimers());

const chapterMark = { id: "mark", label: "Demo", time: 75000, timestamp: "01:15" };

async function open(recording: StudioRecording = makeRecording(), storage: StudioStorage = indexedDbStudioStorage) {
  const store = new StudioProjectStore(recording, { storage });
  await store.open();
  return store;
}

/** Writes a record as an older version of the Studio left it. */
async function putRecord(record: StoredProject) {
  await runTransaction(PROJECT_STORE, "readwrite", (store) => store.put(record));
}

function countingStorage() {
  const saveProject = vi.fn(indexedDbStudioStorage.saveProject);
  return { storage: { ...indexedDbStudioStorage, saveProject }, saveProject };
}

describe("a project in the Studio database", () => {
  it("is created over the listed duration with the recording's chapters, and comes back unchanged", async () => {
    const recording = makeRecording({ duration: "01:05", chapters: [chapterMark] });
    const first = await open(recording);
    const created = first.getSnapshot().project!;
    expect(created.segments.map((s) => [s.start, s.end])).toEqual([[0, 65]]);
    expect(created.chapters).toEqual([{ id: "mark", label: "Demo", time: 75, timestamp: "01:15" }]);
    expect(await readProject(recording.id)).toEqual(created);
    await first.close();

    const second = await open(recording);
    expect(second.getSnapshot().project).toEqual(created);
  });

  it("takes the recording's chapters only when the record has no chapter list", async () => {
    const recording = makeRecording({ chapters: [chapterMark] });
    const store = await open(recording);
    const { chapters: _dropped, ...withoutChapters } = store.getSnapshot().project!;
    await store.close();
    await putRecord(withoutChapters);
    expect((await open(recording)).getSnapshot().project!.chapters.map((c) => c.id)).toEqual(["mark"]);

    const emptied = await open(recording);
    emptied.operations.resetEdits();
    await emptied.close();
    expect((await open(recording)).getSnapshot().project!.chapters).toEqual([]);
  });

  it("ends its single segment at the listed duration", async () => {
    const recording = makeRecording({ duration: "01:05" });
    const store = await open(recording);
    await store.close();
    await saveProject({ ...store.getSnapshot().project!, segments: [{ id: "s", start: 0, end: 70 }] });
    expect((await open(recording)).getSnapshot().project!.segments).toEqual([{ id: "s", start: 0, end: 65 }]);
  });

  it("is written once for three edits within 300 ms, 350 ms after the last", async () => {
    const { storage, saveProject: writes } = countingStorage();
    const store = await open(makeRecording(), storage);
    writes.mockClear();
    store.operations.addChapter(1, "one");
    await vi.advanceTimersByTimeAsync(150);
    store.operations.addChapter(2, "two");
    await vi.advanceTimersByTimeAsync(150);
    store.operations.addChapter(3, "three");
    await vi.advanceTimersByTimeAsync(349);
    expect(writes).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    await store.settled();
    expect(writes).toHaveBeenCalledTimes(1);
    expect((await readProject("rec-1"))?.chapters?.map((c) => c.label)).toEqual(["one", "two", "three"]);
  });

  it("holds the undone state after undo, even with a delayed save pending", async () => {
    const store = await open();
    store.operations.setVolume(0.5);
    await vi.advanceTimersByTimeAsync(350);
    store.operations.setVolume(1.8);
    store.operations.undo();
    await vi.runAllTimersAsync();
    await store.settled();
    expect((await readProject("rec-1"))?.volume).toBe(0.5);
  });

  it("keeps imported files per recording and lists them again after a reset and reopen", async () => {
    const recording = makeRecording({ chapters: [chapterMark] });
    const store = await open(recording);
    expect(await store.operations.importMediaAsset(makeFile("logo.png", "image/png", 2048))).toBe(true);
    const [asset] = store.getSnapshot().project!.mediaAssets;
    store.operations.addTextLayer("Hello", 1);
    store.operations.resetEdits();
    await store.close();

    const reopened = await open(recording);
    await reopened.settled();
    const project = reopened.getSnapshot().project!;
    expect(project.mediaAssets).toEqual([asset]);
    expect(project).toMatchObject({ textLayers: [], chapters: [] });

    const other = await open(makeRecording({ id: "rec-2" }));
    expect(other.getSnapshot().project!.mediaAssets).toEqual([]);
    expect(await listMedia("rec-2")).toEqual([]);
  });
});
