import { act, renderHook } from "@testing-library/react";
import { makeSegment } from "../../model/testing/fixtures";
import type { Segment } from "../../model/types";
import { useEditedPlayback } from "./useEditedPlayback";

const A = makeSegment(0, 5);
const B = makeSegment(8, 10);

/** A video element whose time and play state the test controls; `refusePlay` makes play() fail. */
function fakeVideo({ refusePlay = false } = {}) {
  const video = document.createElement("video");
  let paused = true;
  let time = 0;
  Object.defineProperties(video, {
    paused: { get: () => paused },
    currentTime: { get: () => time, set: (value: number) => void (time = value) },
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

function renderPlayback(video: HTMLVideoElement, segments: readonly Segment[] = [A, B], enabled = true) {
  return renderHook(
    (props: { segments: readonly Segment[]; enabled: boolean }) =>
      useEditedPlayback({ video, sourceDuration: 10, volume: 1.6, muted: false, speed: 1.5, ...props }),
    { initialProps: { segments, enabled } },
  );
}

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

  it("follows the latest segments in listeners registered before they changed", async () => {
    const video = fakeVideo();
    const { result, rerender } = renderPlayback(video);
    rerender({ segments: [B, A], enabled: true });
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

  it("does nothing while disabled", () => {
    const video = fakeVideo();
    const { result } = renderPlayback(video, [A, B], false);
    act(() => result.current.seekToEditedTime(6, false));
    act(() => result.current.togglePlay());
    expect(video.currentTime).toBe(0);
    expect(video.play).not.toHaveBeenCalled();
  });
});
