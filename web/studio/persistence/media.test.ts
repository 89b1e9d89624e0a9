import { deleteMedia, listMedia, storeMedia, type StoredMedia } from "./media";
import { makeFile, freshIndexedDbForEachTest } from "./testing";

freshIndexedDbForEachTest();

function record(id: string, recordingId: string): StoredMedia {
  return {
    id,
    recordingId,
    name: id,
    type: "image",
    mimeType: "image/png",
    blob: makeFile(`${id}.png`, "image/png", 3),
    sizeMB: "0.0",
    createdAt: 1,
  };
}

describe("the media store", () => {
  it("lists only the files of the asking recording, in store order, with their bytes", async () => {
    await storeMedia(record("b", "rec-1"));
    await storeMedia(record("a", "rec-1"));
    await storeMedia(record("other", "rec-2"));
    const listed = await listMedia("rec-1");
    expect(listed.map((m) => m.id)).toEqual(["a", "b"]);
    expect(listed[0].blob.size).toBe(3);
    expect((await listMedia("rec-2")).map((m) => m.id)).toEqual(["other"]);
  });

  it("deletes one record by id", async () => {
    await storeMedia(record("a", "rec-1"));
    await storeMedia(record("b", "rec-1"));
    await deleteMedia("a");
    expect((await listMedia("rec-1")).map((m) => m.id)).toEqual(["b"]);
  });
});
