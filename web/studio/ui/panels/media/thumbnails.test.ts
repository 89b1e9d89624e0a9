import { thumbnailSeekTime } from "./grabVideoFrame";
import { cachedThumbnail, forgetThumbnail, thumbnailFor, thumbnailKey } from "./thumbnailCache";
import { deferred } from "../../../state/testing";

describe("thumbnailSeekTime", () => {
  it.each([
    [10, 0.12],
    [0.12, 0.07],
    [0.03, 0],
    [Number.NaN, 0.12],
    [Number.POSITIVE_INFINITY, 0.12],
  ])("a %f s video is grabbed at %f s", (duration, expected) => {
    expect(thumbnailSeekTime(duration)).toBeCloseTo(expected, 9);
  });
});

describe("thumbnail cache", () => {
  const revoked: string[] = [];
  const originalRevoke = URL.revokeObjectURL;
  beforeEach(() => {
    revoked.length = 0;
    URL.revokeObjectURL = (url: string) => void revoked.push(url);
  });
  afterEach(() => {
    URL.revokeObjectURL = originalRevoke;
  });

  it("keys the recording's tile by its recording and an import by its asset", () => {
    expect(thumbnailKey({ origin: "recording", id: "main" }, "rec-1")).toBe("recording:rec-1");
    expect(thumbnailKey({ origin: "recording", id: "main" }, "rec-2")).toBe("recording:rec-2");
    expect(thumbnailKey({ origin: "imported", id: "a1" }, "rec-1")).toBe("asset:a1");
  });

  it("grabs once, shares the running grab and serves the still from the cache afterwards", async () => {
    const grab = vi.fn(async () => "blob:still-1");
    const [first, second] = await Promise.all([
      thumbnailFor("asset:one", "blob:video", grab),
      thumbnailFor("asset:one", "blob:video", grab),
    ]);
    expect([first, second]).toEqual(["blob:still-1", "blob:still-1"]);
    expect(await thumbnailFor("asset:one", "blob:video", grab)).toBe("blob:still-1");
    expect(grab).toHaveBeenCalledTimes(1);
    expect(cachedThumbnail("asset:one")).toBe("blob:still-1");
  });

  it("revokes and drops the still of a removed item", async () => {
    await thumbnailFor("asset:two", "blob:video", async () => "blob:still-2");
    forgetThumbnail("asset:two");
    expect(revoked).toEqual(["blob:still-2"]);
    expect(cachedThumbnail("asset:two")).toBeNull();
  });

  it("throws away a still that arrives after its item was removed", async () => {
    const grabbing = deferred<string | null>();
    const result = thumbnailFor("asset:three", "blob:video", () => grabbing.promise);
    forgetThumbnail("asset:three");
    grabbing.resolve("blob:late");
    expect(await result).toBeNull();
    expect(revoked).toEqual(["blob:late"]);
    expect(cachedThumbnail("asset:three")).toBeNull();
  });

  it("caches nothing when the grab fails, so a later tile may try again", async () => {
    expect(await thumbnailFor("asset:four", "blob:video", async () => null)).toBeNull();
    expect(await thumbnailFor("asset:four", "blob:video", async () => "blob:retry")).toBe("blob:retry");
  });
});
