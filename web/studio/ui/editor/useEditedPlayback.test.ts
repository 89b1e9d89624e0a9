import { act, renderHook } from "@testing-library/react";
import { makeSegment } from "../../model/testing/fixtures";
import type { Segment } from "../../model/types";
import { useEditedPlayback } from "./useEditedPlayback";

const A = makeSegment(0, 5);
const B = makeSegment(8, 10);

/**
 * A video element whose time and play state the test controls; `refusePlay`
 * makes play() fail. `seeks` lists every time the page set, in order.
 */
function fakeVideo({ refusePlay = false } = {}) {
  const video = document.createElement("video") as HTMLVideoElement & { seeks: number[] };
  let paused = true;
  let time = 0;
  video.seeks = [];
  Object.defineProperties(video, {
    paused: { get: () => paused },
    currentTime: {
      get: () => time,
      set: (value: number) => {
        time = value;
        video.seeks.push(value);
      },
    },
  });
  video.play = vi.fn(async () => {
    if (refusePlay) throw new DOMException("Not allowed", "NotAllowedError");
    paused = false;
    video.dispatchEvent(new Event("play"));
  });
  video.pause = vi.fn(() => {
    paused = true;
    video.dispatchEvent(new Event("pause"));
  });
  return video;
}

interface ChangingInputs {
  readonly segments: readonly Segment[];
  readonly enabled: boolean;
  readonly volume: number;
  readonly muted: boolean;
}

function renderPlayback(video: HTMLVideoElement, segments: readonly Segment[] = [A, B], enabled = true) {
  return renderHook((props: ChangingInputs) => useEditedPlayback({ video, sourceDuration: 10, speed: 1.5, ...props }), {
    initialProps: { segments, enabled, volume: 1.6, muted: false } as ChangingInputs,
  });
}

/** Holds animation frames until the test runs them. */
function manualFrames() {
  const pending = new Map<number, FrameRequestCallback>();
  let next = 1;
  vi.spyOn(window, "requestAnimationFrame").mockImplementation((callback) => {
    pending.set(next, callback);
    return next++;
  });
  vi.spyOn(window, "cancelAnimationFrame").mockImplementation((id) => void pending.delete(id));
  return {
    runOne() {
      const [id, callback] = [...pending][0];
      pending.delete(id);
      callback(performance.now());
    },
    count: () => pending.size,
  };
}

afterEach(() => vi.restoreAllMocks());

describe("useEditedPlayback", () => {
  it("seeks in edited time onto the source time of the edit", () => {
    const video = fakeVideo();
    const { result } = renderPlayback(video);
    act(() => result.current.seekToEditedTime(6, false));
    expect(video.currentTime).toBe(9);
    expect(result.current).toMatchObject({ sourceTime: 9, editedTime: 6, editedDuration: 7 });
  });

  it("jumps over a cut while playing and pauses at the end of the last segment", async () => {
    const video = fakeVideo();
    const { result } = renderPlayback(video);
    await act(async () => result.current.togglePlay());
    expect(result.current.isPlaying).toBe(true);

    video.currentTime = 4.97;
    act(() => void video.dispatchEvent(new Event("timeupdate")));
    expect(video.currentTime).toBe(8);

    video.currentTime = 9.97;
    act(() => void video.dispatchEvent(new Event("timeupdate")));
    expect(result.current.isPlaying).toBe(false);
  });

  it("restarts the last segment when play is pressed where it stopped", async () => {
    const video = fakeVideo();
    const { result } = renderPlayback(video);
    await act(async () => result.current.seekToSourceTime(9.97, true));
    act(() => void video.dispatchEvent(new Event("timeupdate")));
    expect(result.current.isPlaying).toBe(false);

    await act(async () => result.current.togglePlay());
    expect(video.currentTime).toBe(8);
    expect(result.current.isPlaying).toBe(true);
  });

  it("catches a cut on an animation frame between time updates, and only while playing", async () => {
    const frames = manualFrames();
    const video = fakeVideo();
    const { result } = renderPlayback(video);
    await act(async () => result.current.togglePlay());

    video.currentTime = 4.97;
    act(() => frames.runOne());
    expect(video.currentTime).toBe(8);
    expect(result.current.sourceTime).toBe(8);

    act(() => result.current.pause());
    expect(frames.count()).toBe(0);
  });

  it("plays from one piece of a split into the other without a single seek", async () => {
    const frames = manualFrames();
    const video = fakeVideo();
    const { result } = renderPlayback(video, [makeSegment(0, 5), makeSegment(5, 10)]);
    video.currentTime = 4.9;
    video.seeks.length = 0;
    await act(async () => result.current.togglePlay());
    expect(video.seeks).toEqual([]);

    for (const t of [4.95, 4.97, 4.99, 5, 5.02, 5.2]) {
      video.currentTime = t;
      video.seeks.length = 0;
      act(() => frames.runOne());
      act(() => void video.dispatchEvent(new Event("timeupdate")));
      expect(video.seeks).toEqual([]);
    }
    expect(result.current).toMatchObject({ isPlaying: true, sourceTime: 5.2, editedTime: 5.2 });
  });

  it("plays on from the playhead after pausing and splitting there, and from the right piece's start", async () => {
    const video = fakeVideo();
    const whole = [makeSegment(0, 10)];
    const split = [makeSegment(0, 5, "left"), makeSegment(5, 10, "right")];
    const { result, rerender } = renderPlayback(video, whole);
    await act(async () => result.current.seekToSourceTime(5, true));
    act(() => result.current.pause());
    rerender({ segments: split, enabled: true, volume: 1, muted: false });

    await act(async () => result.current.togglePlay());
    expect(video.currentTime).toBe(5);
    act(() => result.current.pause());

    // A click on the right piece's block seeks to its start; play goes on from there.
    act(() => result.current.seekToSourceTime(split[1].start, false));
    await act(async () => result.current.togglePlay());
    expect(video.currentTime).toBe(5);
    expect(result.current.isPlaying).toBe(true);
  });

  it("follows the latest segments in listeners registered before they changed", async () => {
    const video = fakeVideo();
    const { result, rerender } = renderPlayback(video);
    rerender({ segments: [B, A], enabled: true, volume: 1.6, muted: false });
    await act(async () => result.current.togglePlay());
    expect(video.currentTime).toBe(0);

    video.currentTime = 4.97;
    act(() => void video.dispatchEvent(new Event("timeupdate")));
    expect(video.pause).toHaveBeenCalled();
  });

  it("plays from the first segment when paused in a cut", async () => {
    const video = fakeVideo();
    const { result } = renderPlayback(video, [B, A]);
    video.currentTime = 6;
    await act(async () => result.current.togglePlay());
    expect(video.currentTime).toBe(8);
  });

  it("stays paused when the element refuses to play", async () => {
    const video = fakeVideo({ refusePlay: true });
    const { result } = renderPlayback(video);
    await act(async () => result.current.seekToEditedTime(1, true));
    expect(result.current.isPlaying).toBe(false);
  });

  it("caps the preview's volume at 1 and applies the speed", () => {
    const video = fakeVideo();
    renderPlayback(video);
    expect(video.volume).toBe(1);
    expect(video.playbackRate).toBe(1.5);
  });

  it.each([
    ["a volume within range is used as it is", 0.4, false, 0.4],
    ["muted is silent whatever the volume", 1.6, true, 0],
    ["a negative volume is silent", -0.2, false, 0],
  ])("sets the element's volume again when it changes: %s", (_name, volume, muted, expected) => {
    const video = fakeVideo();
    const { rerender } = renderPlayback(video);
    rerender({ segments: [A, B], enabled: true, volume, muted });
    expect(video.volume).toBe(expected);
  });

  it("reads the element's time and play state when it becomes enabled", async () => {
    const video = fakeVideo();
    const { result, rerender } = renderPlayback(video, [A, B], false);
    video.currentTime = 3;
    await video.play();
    rerender({ segments: [A, B], enabled: true, volume: 1, muted: false });
    expect(result.current).toMatchObject({ isPlaying: true, sourceTime: 3, editedTime: 3 });
  });

  it("does nothing while disabled", () => {
    const video = fakeVideo();
    const { result } = renderPlayback(video, [A, B], false);
    act(() => result.current.seekToEditedTime(6, false));
    act(() => result.current.togglePlay());
    expect(video.currentTime).toBe(0);
    expect(video.play).not.toHaveBeenCalled();
  });
});
