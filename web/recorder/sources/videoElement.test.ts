import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { makeReadyVideo, makeStream } from "../testing/fakeMedia";
import { attachStreamToVideo, FIRST_FRAME_TIMEOUT_MS } from "./videoElement";

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("attachStreamToVideo", () => {
  it("completes after starting playback when the element already shows a frame", async () => {
    const video = makeReadyVideo();
    const stream = makeStream("video");
    await attachStreamToVideo(video, stream);
    expect(video.srcObject).toBe(stream);
    expect(video.play).toHaveBeenCalledTimes(1);
    expect(video.muted).toBe(true);
  });

  it("waits for metadata without limit, then fails when no frame comes within 5 s", async () => {
    const video = makeReadyVideo({ readyState: 0 });
    const attached = attachStreamToVideo(video, makeStream("video"));
    const outcome = expect(attached).rejects.toMatchObject({ code: "videoSourceFailed" });
    await vi.advanceTimersByTimeAsync(60_000);
    expect(video.play).not.toHaveBeenCalled();
    video.dispatchEvent(new Event("loadedmetadata"));
    await vi.advanceTimersByTimeAsync(FIRST_FRAME_TIMEOUT_MS);
    await outcome;
    expect(video.play).toHaveBeenCalledTimes(1);
  });

  it("fails on an element error while waiting for the first frame", async () => {
    const video = makeReadyVideo({ readyState: 1 });
    const attached = attachStreamToVideo(video, makeStream("video"));
    const outcome = expect(attached).rejects.toMatchObject({ code: "videoSourceFailed" });
    await vi.advanceTimersByTimeAsync(0);
    video.dispatchEvent(new Event("error"));
    await outcome;
  });
});
