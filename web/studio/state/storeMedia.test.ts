import { createProject } from "../model/project";
import { makeFile } from "../persistence/testing";
import type { StoredMedia } from "../persistence/media";
import { memoryStorage, openStore } from "./testing";

function storedRecord(id: string, recordingId = "rec-1"): StoredMedia {
  return {
    id,
    recordingId,
    name: id,
    type: "image",
    mimeType: "image/png",
    blob: makeFile(`${id}.png`, "image/png", 1),
    sizeMB: "0.0",
    createdAt: 1,
  };
}

describe("importing media", () => {
  it("stores the file before the project lists it", async () => {
    const storage = memoryStorage();
    const store = await openStore(storage);
    let listedWhileStoring: number | undefined;
    const storeMedia = storage.storeMedia;
    storage.storeMedia = async (record) => {
      listedWhileStoring = store.getSnapshot().project!.mediaAssets.length;
      await storeMedia(record);
    };
    const file = makeFile("intro.clip.mp4", "video/mp4", 3 * 1048576);
    expect(await store.operations.importMediaAsset(file)).toBe(true);
    expect(listedWhileStoring).toBe(0);
    const [asset] = store.getSnapshot().project!.mediaAssets;
    expect(asset).toEqual({ id: asset.id, name: "intro.clip", type: "video", sizeMB: "3.0" });
    expect(storage.media[0]).toMatchObject({ id: asset.id, recordingId: "rec-1", mimeType: "video/mp4", blob: file });
    expect(store.getSnapshot().canUndo).toBe(true);
  });

  it.each([
    ["a refused type", memoryStorage(), makeFile("notes.pdf", "application/pdf", 10)],
    [
      "a failed write",
      memoryStorage({ storeMedia: () => Promise.reject(new Error("quota")) }),
      makeFile("a.png", "image/png", 1),
    ],
  ])("adds nothing after %s", async (_name, storage, file) => {
    const store = await openStore(storage);
    expect(await store.operations.importMediaAsset(file)).toBe(false);
    expect(store.getSnapshot().project!.mediaAssets).toEqual([]);
    expect(store.getSnapshot().canUndo).toBe(false);
  });
});

describe("removing media", () => {
  it("drops the asset and its layers and deletes the file; undo brings back only the descriptor and layers", async () => {
    const storage = memoryStorage();
    const store = await openStore(storage);
    await store.operations.importMediaAsset(makeFile("logo.png", "image/png", 1));
    const [asset] = store.getSnapshot().project!.mediaAssets;
    store.operations.addMediaLayer(asset.id, 0);
    store.operations.removeMediaAsset(asset.id);
    await store.settled();
    expect(store.getSnapshot().project).toMatchObject({ mediaAssets: [], mediaLayers: [] });
    expect(storage.media).toEqual([]);

    store.operations.undo();
    expect(store.getSnapshot().project!.mediaAssets).toEqual([asset]);
    expect(store.getSnapshot().project!.mediaLayers).toHaveLength(1);
    await store.close();

    const reopened = await openStore(storage);
    expect(reopened.getSnapshot().project!.mediaAssets).toEqual([]);
  });
});

describe("after loading, the project's files follow storage", () => {
  it("without a step or a save, and the correction survives undo", async () => {
    const storage = memoryStorage();
    storage.projects.set("rec-1", {
      ...createProject("rec-1", 10),
      mediaAssets: [
        { id: "gone", name: "gone", type: "image", sizeMB: "0.1" },
        { id: "kept", name: "kept", type: "image", sizeMB: "0.0" },
      ],
    });
    storage.media.push(storedRecord("kept"), storedRecord("orphan"), storedRecord("elsewhere", "rec-2"));
    const store = await openStore(storage);
    const ids = () => store.getSnapshot().project!.mediaAssets.map((a) => a.id);
    expect(ids()).toEqual(["kept", "orphan"]);
    expect(store.getSnapshot().canUndo).toBe(false);
    await store.settled();
    expect(storage.saved).toEqual([]);

    store.operations.setMuted(true);
    store.operations.undo();
    expect(ids()).toEqual(["kept", "orphan"]);
  });

  it("keeps the project's list when listing fails", async () => {
    const storage = memoryStorage({ listMedia: () => Promise.reject(new Error("broken")) });
    storage.projects.set("rec-1", {
      ...createProject("rec-1", 10),
      mediaAssets: [{ id: "a", name: "a", type: "image", sizeMB: "0.1" }],
    });
    const store = await openStore(storage);
    expect(store.getSnapshot().project!.mediaAssets.map((a) => a.id)).toEqual(["a"]);
  });
});
