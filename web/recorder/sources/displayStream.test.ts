import { describe, expect, it } from "vitest";
import { domError, makeMediaDevices, makeStream } from "../testing/fakeMedia";
import { acquireDisplayStream } from "./displayStream";

describe("acquireDisplayStream", () => {
  it("opens no second picker after the user dismissed the first", async () => {
    const dismissed = domError("AbortError");
    const { mediaDevices, calls } = makeMediaDevices({ display: [dismissed] });
    await expect(acquireDisplayStream("screen", true, mediaDevices)).rejects.toBe(dismissed);
    expect(calls.display).toHaveLength(1);
  });

  it("walks down the ladder on other failures and passes on the last one", async () => {
    const last = domError("NotFoundError");
    const { mediaDevices, calls } = makeMediaDevices({
      display: [domError("TypeError"), domError("OverconstrainedError"), last],
    });
    await expect(acquireDisplayStream("tab", false, mediaDevices)).rejects.toBe(last);
    expect(calls.display).toEqual([
      {
        video: { frameRate: { ideal: 30, max: 60 }, displaySurface: "browser" },
        audio: false,
        selfBrowserSurface: "exclude",
        surfaceSwitching: "include",
        monitorTypeSurfaces: "exclude",
      },
      { video: { frameRate: { ideal: 30, max: 60 } }, audio: false },
      { video: true, audio: false },
    ]);
  });

  it("prefers a whole monitor for the screen target and gives the first stream that opens", async () => {
    const stream = makeStream("video", "audio");
    const { mediaDevices, calls } = makeMediaDevices({ display: [stream] });
    expect(await acquireDisplayStream("screen", true, mediaDevices)).toBe(stream);
    expect(calls.display).toEqual([
      { video: { frameRate: { ideal: 30, max: 60 }, displaySurface: "monitor" }, audio: true },
    ]);
  });
});
