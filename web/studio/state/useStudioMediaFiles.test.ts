import { act, renderHook, waitFor } from "@testing-library/react";
import { listMedia, storeMedia, type StoredMedia } from "../persistence/media";
import { makeFile, freshIndexedDbForEachTest } from "../persistence/testing";
import { deferred } from "./testing";
import { useStudioMediaFiles } from "./useStudioMediaFiles";

freshIndexedDbForEachTest();

function record(id: string, recordingId: string): StoredMedia {
  return {
    id,
    recordingId,
    name: `${id}.png`,
    type: "image",
    mimeType: "image/png",
    blob: makeFile(`${id}.png`, "image/png", 4),
    sizeMB: "0.0",
    createdAt: 1,
  };
}

let made: string[];
let revoked: string[];

beforeEach(() => {
  made = [];
  revoked = [];
  URL.createObjectURL = vi.fn(() => {
    const url = `blob:media-${made.length}`;
    made.push(url);
    return url;
  });
  URL.revokeObjectURL = vi.fn((url: string) => void revoked.push(url));
});

function renderFiles(initial: { recordingId: string; count: number }, list?: typeof listMedia) {
  return renderHook(({ recordingId, count }) => useStudioMediaFiles(recordingId, count, list), {
    initialProps: initial,
  });
}

describe("useStudioMediaFiles", () => {
  it("lists only this recording's files and gives each an object URL", async () => {
    await storeMedia(record("logo", "rec-1"));
    await storeMedia(record("other", "rec-2"));
    const { result } = renderFiles({ recordingId: "rec-1", count: 1 });
    await waitFor(() => expect(result.current.records.map((file) => file.id)).toEqual(["logo"]));
    expect([...result.current.urls]).toEqual([["logo", "blob:media-0"]]);
    expect([...result.current.sizes]).toEqual([["logo", 4]]);
  });

  it("rebuilds when the number of assets changes, revoking the previous URLs", async () => {
    await storeMedia(record("logo", "rec-1"));
    const { result, rerender } = renderFiles({ recordingId: "rec-1", count: 1 });
    await waitFor(() => expect(result.current.urls.size).toBe(1));

    await storeMedia(record("photo", "rec-1"));
    rerender({ recordingId: "rec-1", count: 2 });
    await waitFor(() => expect(result.current.urls.size).toBe(2));
    expect(revoked).toEqual(["blob:media-0"]);
    expect([...result.current.urls.values()]).toEqual(["blob:media-1", "blob:media-2"]);
  });

  it("revokes the URLs it holds when the page goes away", async () => {
    await storeMedia(record("logo", "rec-1"));
    await storeMedia(record("photo", "rec-1"));
    const { result, unmount } = renderFiles({ recordingId: "rec-1", count: 2 });
    await waitFor(() => expect(result.current.urls.size).toBe(2));
    unmount();
    expect(revoked.sort()).toEqual(["blob:media-0", "blob:media-1"]);
  });

  it("keeps the files and URLs it has when a listing fails", async () => {
    await storeMedia(record("logo", "rec-1"));
    let fail = false;
    const list = vi.fn((id: string) => (fail ? Promise.reject(new Error("closed")) : listMedia(id)));
    const { result, rerender } = renderFiles({ recordingId: "rec-1", count: 1 }, list);
    await waitFor(() => expect(result.current.urls.size).toBe(1));

    fail = true;
    rerender({ recordingId: "rec-1", count: 0 });
    await waitFor(() => expect(list).toHaveBeenCalledTimes(2));
    await Promise.resolve();
    expect([...result.current.urls]).toEqual([["logo", "blob:media-0"]]);
    expect(revoked).toEqual([]);
  });

  it("drops a listing that arrives after another recording was opened", async () => {
    await storeMedia(record("new", "rec-2"));
    const slow = deferred<StoredMedia[]>();
    const list = (id: string) => (id === "rec-1" ? slow.promise : listMedia(id));
    const { result, rerender } = renderFiles({ recordingId: "rec-1", count: 1 }, list);
    rerender({ recordingId: "rec-2", count: 1 });
    await waitFor(() => expect(result.current.records.map((file) => file.id)).toEqual(["new"]));

    await act(async () => slow.resolve([record("old", "rec-1")]));
    expect([...result.current.urls.keys()]).toEqual(["new"]);
    expect(made).toEqual(["blob:media-0"]);
  });
});
