import { startDrawLoop, type DrawLoopClock } from "./drawLoop";

function makeClock() {
  let pending: (() => void) | null = null;
  let time = 0;
  const clock: DrawLoopClock = {
    requestAnimationFrame: (callback) => {
      pending = callback;
      return 1;
    },
    cancelAnimationFrame: () => {
      pending = null;
    },
    now: () => time,
  };
  /** Runs the next animation frame `ms` after the previous one. */
  const tick = (ms: number) => {
    time += ms;
    const callback = pending;
    pending = null;
    callback?.();
  };
  return { clock, tick };
}

function timerVideo(currentTime = 3) {
  return { currentTime, paused: false } as HTMLVideoElement;
}

describe("startDrawLoop without frame callbacks", () => {
  it("draws at once, then at most once per frame interval of the frame rate", () => {
    const { clock, tick } = makeClock();
    const draw = vi.fn();
    startDrawLoop(timerVideo(), 24, clock, () => true, draw);
    expect(draw).toHaveBeenCalledTimes(1);
    for (const [ms, drawn] of [
      [16, 1],
      [16, 1],
      [16, 2],
      [41.2, 3],
      [40, 3],
      [1.2, 4],
    ] as const) {
      tick(ms);
      expect(draw).toHaveBeenCalledTimes(drawn);
    }
  });

  it.each<[string, (video: { paused: boolean }) => void, boolean]>([
    ["the element pauses", (video) => Object.assign(video, { paused: true }), true],
    ["no segment remains", () => undefined, false],
  ])("stops drawing when %s", (_name, change, keepGoing) => {
    const { clock, tick } = makeClock();
    const draw = vi.fn();
    const video = timerVideo();
    let going = true;
    startDrawLoop(video, 30, clock, () => going, draw);
    change(video);
    going = keepGoing;
    tick(100);
    expect(draw).toHaveBeenCalledTimes(1);
  });
});

describe("startDrawLoop with frame callbacks", () => {
  it("draws each presented frame at its media time until stopped", () => {
    const callbacks: VideoFrameRequestCallback[] = [];
    const video = {
      currentTime: 2,
      paused: false,
      requestVideoFrameCallback: (callback: VideoFrameRequestCallback) => callbacks.push(callback),
      cancelVideoFrameCallback: vi.fn(),
    } as unknown as HTMLVideoElement;
    const draw = vi.fn();
    const loop = startDrawLoop(video, 30, makeClock().clock, () => true, draw);
    callbacks.at(-1)!(0, { mediaTime: 2.04 } as VideoFrameCallbackMetadata);
    callbacks.at(-1)!(0, { mediaTime: 2.08 } as VideoFrameCallbackMetadata);
    loop.stop();
    callbacks.at(-1)!(0, { mediaTime: 2.12 } as VideoFrameCallbackMetadata);
    expect(draw.mock.calls.map(([time]) => time)).toEqual([2, 2.04, 2.08]);
    expect(video.cancelVideoFrameCallback).toHaveBeenCalled();
  });
});
