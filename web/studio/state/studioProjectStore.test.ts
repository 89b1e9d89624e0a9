import { makeSegment, makeText } from "../model/testing/fixtures";
import { createProject } from "../model/project";
import { StudioProjectStore } from "./studioProjectStore";
import { deferred, makeRecording, memoryStorage, openStore } from "./testing";
import type { StoredProject } from "../model/project";

beforeEach(() => vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "Date"] }));
afterEach(() => vi.useRealTimers());

/** A storage holding one project for "rec-1" with the given fields. */
function storageWith(fields: Partial<StoredProject>) {
  const storage = memoryStorage();
  storage.projects.set("rec-1", { ...createProject("rec-1", 10), ...fields });
  return storage;
}

const spans = (store: StudioProjectStore) => store.getSnapshot().project!.segments.map((s) => [s.start, s.end]);

describe("loading", () => {
  it("makes the project live with the first segment selected and nothing to undo", async () => {
    const store = await openStore(storageWith({ segments: [makeSegment(0, 4, "A"), makeSegment(6, 9, "B")] }));
    expect(store.getSnapshot()).toMatchObject({
      selectedSegmentId: "A",
      isLoading: false,
      canUndo: false,
      canRedo: false,
    });
    store.operations.undo();
    expect(spans(store)).toEqual([
      [0, 4],
      [6, 9],
    ]);
  });

  it("is loading with no project until storage answers", () => {
    const store = new StudioProjectStore(makeRecording(), { storage: memoryStorage() });
    void store.open();
    expect(store.getSnapshot()).toMatchObject({ project: null, isLoading: true });
  });

  it("ends loading without a project when storage fails, and writes nothing", async () => {
    const storage = memoryStorage({ loadOrCreateProject: () => Promise.reject(new Error("blocked")) });
    const store = await openStore(storage);
    expect(store.getSnapshot()).toMatchObject({ project: null, isLoading: false });
    store.operations.addChapter(1, "x");
    await vi.runAllTimersAsync();
    expect(storage.saved).toEqual([]);
  });

  it.each([
    ["closed", (store: StudioProjectStore) => void store.close()],
    ["reopened", (store: StudioProjectStore) => void store.open()],
  ])("drops a load that answers after the store was %s", async (_name, interrupt) => {
    const first = deferred<StoredProject>();
    const storage = memoryStorage();
    const normalLoad = storage.loadOrCreateProject;
    let calls = 0;
    storage.loadOrCreateProject = (...args) => (++calls === 1 ? first.promise : normalLoad(...args));
    const store = new StudioProjectStore(makeRecording(), { storage });
    const firstOpen = store.open();
    interrupt(store);
    first.resolve({ ...createProject("rec-1", 10), segments: [makeSegment(0, 1, "stale")] });
    await firstOpen;
    await store.settled();
    expect(store.getSnapshot().project?.segments[0].id).not.toBe("stale");
  });
});

describe("edit steps", () => {
  it("stamp the change time, record a step and save 350 ms later", async () => {
    const storage = memoryStorage();
    const store = await openStore(storage);
    vi.setSystemTime(5000);
    store.operations.setVolume(1.5);
    expect(store.getSnapshot()).toMatchObject({ canUndo: true, project: { volume: 1.5, updatedAt: 5000 } });
    await vi.advanceTimersByTimeAsync(349);
    expect(storage.saved).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(storage.saved.map((p) => p.volume)).toEqual([1.5]);
  });

  it("that change nothing make no step and no save", async () => {
    const storage = memoryStorage();
    const store = await openStore(storage);
    const before = store.getSnapshot();
    store.operations.deleteSelectedSegment(); // the last segment stays
    store.operations.moveSelectedSegment(1);
    store.operations.splitAt(0.05);
    store.operations.addCaptions([]);
    store.operations.removeChapter("nope");
    await vi.runAllTimersAsync();
    expect(store.getSnapshot()).toBe(before);
    expect(storage.saved).toEqual([]);
  });

  it("of a trim drag make one step at its end", async () => {
    const store = await openStore(storageWith({ segments: [makeSegment(0, 10, "A")] }));
    for (const t of [9, 8, 7]) store.operations.setSegmentBoundary("A", "end", t);
    expect(store.getSnapshot().canUndo).toBe(false);
    store.operations.finalizeSegmentBoundary();
    expect(store.getSnapshot().canUndo).toBe(true);
    store.operations.undo();
    expect(spans(store)).toEqual([[0, 10]]);
    expect(store.getSnapshot().canUndo).toBe(false);
  });

  it("of an overlay drag make one step at its end, and a drag that moved nothing none", async () => {
    const store = await openStore(storageWith({ textLayers: [makeText(1, 2, "t")] }));
    store.operations.finalizeOverlayEdit();
    expect(store.getSnapshot().canUndo).toBe(false);
    store.operations.updateOverlayPosition("text", "t", { x: 10 }, { history: "ignore" });
    store.operations.updateOverlayPosition("text", "t", { x: 20, y: 30 }, { history: "ignore" });
    store.operations.updateOverlayTiming("text", "t", { start: 1.5 }, { history: "ignore" });
    store.operations.finalizeOverlayEdit();
    store.operations.undo();
    expect(store.getSnapshot().project!.textLayers[0]).toMatchObject({ x: 50, y: 85, start: 1 });
    store.operations.redo();
    expect(store.getSnapshot().project!.textLayers[0]).toMatchObject({ x: 20, y: 30, start: 1.5 });
  });

  it("use the latest source duration", async () => {
    const store = await openStore(memoryStorage(), makeRecording({ duration: "01:05" }));
    store.operations.addTextLayer("Title", 62);
    expect(store.getSnapshot().project!.textLayers[0]).toMatchObject({ start: 62, end: 65 });
    store.setSourceDuration(65.8);
    store.operations.addTextLayer("Title", 62);
    expect(store.getSnapshot().project!.textLayers[1]).toMatchObject({ start: 62, end: 65.8 });
  });

  it("add all cues of a subtitle file as one step", async () => {
    const store = await openStore();
    store.operations.addCaptions([
      { start: 1, end: 2, content: "a" },
      { start: 3, end: 4, content: "b" },
    ]);
    expect(store.getSnapshot().project!.captions.map((c) => c.content)).toEqual(["a", "b"]);
    store.operations.undo();
    expect(store.getSnapshot().project!.captions).toEqual([]);
  });
});

describe("selection", () => {
  const threeSegments = () =>
    storageWith({ segments: [makeSegment(0, 3, "A"), makeSegment(3, 6, "B"), makeSegment(6, 9, "C")] });

  it("moves to the segment taking a deleted one's place, or the new last one", async () => {
    const store = await openStore(threeSegments());
    store.setSelectedSegmentId("B");
    store.operations.deleteSelectedSegment();
    expect(store.getSnapshot().selectedSegmentId).toBe("C");
    store.operations.deleteSelectedSegment();
    expect(store.getSnapshot().selectedSegmentId).toBe("A");
  });

  it("names nothing after its segment was split, and stays when another was", async () => {
    const store = await openStore(threeSegments());
    store.operations.splitAt(7);
    expect(store.getSnapshot().selectedSegmentId).toBe("A");
    store.operations.splitAt(1);
    expect(store.getSnapshot().selectedSegmentId).toBeNull();
  });

  it("moves with the selected segment and goes to the first segment on undo and redo", async () => {
    const store = await openStore(threeSegments());
    store.setSelectedSegmentId("B");
    store.operations.moveSelectedSegment(1);
    expect(store.getSnapshot().project!.segments.map((s) => s.id)).toEqual(["A", "C", "B"]);
    store.operations.undo();
    expect(store.getSnapshot().selectedSegmentId).toBe("A");
    store.setSelectedSegmentId("C");
    store.operations.redo();
    expect(store.getSnapshot().selectedSegmentId).toBe("A");
  });

  it("goes to the new segment after a reset, which is one step", async () => {
    const store = await openStore(threeSegments());
    store.operations.resetEdits();
    const { project, selectedSegmentId } = store.getSnapshot();
    expect(project!.segments).toHaveLength(1);
    expect(selectedSegmentId).toBe(project!.segments[0].id);
    store.operations.undo();
    expect(store.getSnapshot().project!.segments).toHaveLength(3);
  });
});

describe("undo and redo", () => {
  it("save the restored project at once, and a pending delayed save never lands after it", async () => {
    const storage = memoryStorage();
    const store = await openStore(storage);
    store.operations.setVolume(0.5);
    store.operations.setVolume(0.7);
    store.operations.undo();
    await store.settled();
    expect(storage.saved.map((p) => p.volume)).toEqual([0.5]);
    store.operations.redo();
    await vi.runAllTimersAsync();
    expect(storage.saved.map((p) => p.volume)).toEqual([0.5, 0.7]);
  });

  it("stamp the restored project with the time", async () => {
    const store = await openStore();
    store.operations.setMuted(true);
    vi.setSystemTime(9000);
    store.operations.undo();
    expect(store.getSnapshot().project).toMatchObject({ muted: false, updatedAt: 9000 });
  });
});

describe("saving", () => {
  it("reports saving while a write is under way and swallows a failure", async () => {
    const write = deferred<void>();
    const storage = memoryStorage({ saveProject: () => write.promise });
    const store = await openStore(storage);
    store.operations.setMuted(true);
    await vi.advanceTimersByTimeAsync(350);
    expect(store.getSnapshot().isSaving).toBe(true);
    write.reject(new Error("quota"));
    await store.settled();
    expect(store.getSnapshot()).toMatchObject({ isSaving: false, project: { muted: true } });
  });

  it("writes an edit still waiting for its delay when the store is closed", async () => {
    const storage = memoryStorage();
    const store = await openStore(storage);
    store.operations.setMuted(true);
    await store.close();
    expect(storage.saved.map((p) => p.muted)).toEqual([true]);
    store.operations.setMuted(false);
    await vi.runAllTimersAsync();
    expect(storage.saved).toHaveLength(1);
  });
});

describe("exact duration", () => {
  it("grows the untouched segment, restarts the history and waits for the next save", async () => {
    const storage = memoryStorage();
    const store = await openStore(storage, makeRecording({ duration: "01:05" }));
    store.operations.addChapter(3, "x");
    store.operations.ensureSegmentsForDuration(65.43);
    const state = store.getSnapshot();
    expect(spans(store)).toEqual([[0, 65.43]]);
    expect(state).toMatchObject({ canUndo: false, selectedSegmentId: state.project!.segments[0].id });
    expect(state.project!.chapters).toHaveLength(1);
    await vi.runAllTimersAsync();
    // Only the chapter's delayed save ran, with the segment as it was then.
    expect(storage.saved.map((p) => p.segments[0].end)).toEqual([65]);
  });

  it("leaves a trimmed segment alone", async () => {
    const store = await openStore(storageWith({ segments: [makeSegment(0, 8.5)] }));
    store.operations.ensureSegmentsForDuration(10.4);
    expect(spans(store)).toEqual([[0, 8.5]]);
  });

  it("reported while loading is applied once the project is there", async () => {
    const load = deferred<StoredProject>();
    const store = new StudioProjectStore(makeRecording(), {
      storage: memoryStorage({ loadOrCreateProject: () => load.promise }),
    });
    const opened = store.open();
    store.operations.ensureSegmentsForDuration(10.6);
    load.resolve(createProject("rec-1", 10));
    await opened;
    expect(spans(store)).toEqual([[0, 10.6]]);
  });
});
