import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { FakeTrack, makeFakeCanvas, makeReadyVideo, type DrawCall } from "../testing/fakeMedia";
import { LOW_LIGHT_FILTER } from "../sources/lowLight";
import { startBubbleCompositor, type BubbleCompositorConfig } from "./bubbleCompositor";
import { TIMER_PERIOD_MS } from "./compositorHandle";
import { startFilterCompositor } from "./filterCompositor";

function makeConfig(fields: Partial<BubbleCompositorConfig> = {}): BubbleCompositorConfig {
  return {
    screenSource: makeReadyVideo({ width: 1920, height: 1080 }),
    screenTrack: new FakeTrack("video") as unknown as MediaStreamTrack,
    cameraSource: makeReadyVideo({ width: 1280, height: 720 }),
    width: 1920,
    height: 1080,
    bubblePosition: "bottom-right",
    bubbleStyle: "pro",
    bubbleShape: "circle",
    cameraLowLightFilter: null,
    bubbleSize: 0.28,
    showBubbleOnScreen: true,
    ...fields,
  };
}

const drawsOf = (calls: DrawCall[], op: string) => calls.filter((call) => call.op === op);

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe("BubbleCompositor on the timer", () => {
  it("paints the screen, then the mirrored camera crop into the bubble, and requests a frame", () => {
    const { canvas, calls, track } = makeFakeCanvas();
    const config = makeConfig({ cameraLowLightFilter: LOW_LIGHT_FILTER });
    const stage = startBubbleCompositor(canvas, config, track as unknown as MediaStreamTrack);
    const [screen, camera] = drawsOf(calls, "drawImage");
    expect(screen.args).toEqual([config.screenSource, 0, 0, 1920, 1080]);
    expect(screen.filter).toBe("none");
    // Centre square of 1280 × 720, into the 302-pixel bubble at (1580, 740).
    expect(camera.args).toEqual([config.cameraSource, 280, 0, 720, 720, 1580, 740, 302, 302]);
    expect(camera.filter).toBe(LOW_LIGHT_FILTER);
    expect(drawsOf(calls, "translate")[0].args).toEqual([2 * 1580 + 302, 0]);
    expect(drawsOf(calls, "scale")[0].args).toEqual([-1, 1]);
    expect(track.requestFrame).toHaveBeenCalledTimes(1);
    vi.advanceTimersByTime(TIMER_PERIOD_MS * 3);
    expect(track.requestFrame).toHaveBeenCalledTimes(4);
    stage.stop();
    vi.advanceTimersByTime(TIMER_PERIOD_MS * 3);
    expect(track.requestFrame).toHaveBeenCalledTimes(4);
  });

  it("shows the gradient placeholder with a silhouette while the camera has no picture", () => {
    const { canvas, calls, track } = makeFakeCanvas();
    const noPicture = makeReadyVideo({ readyState: 1 });
    startBubbleCompositor(canvas, makeConfig({ cameraSource: noPicture }), track as unknown as MediaStreamTrack);
    expect(drawsOf(calls, "drawImage")).toHaveLength(1);
    expect(drawsOf(calls, "createLinearGradient")[0].args).toEqual([1580, 740, 1882, 1042]);
    expect(drawsOf(calls, "fill").map((call) => call.filter)).toEqual(["none", "none"]);
    const silhouette = drawsOf(calls, "arc").filter((call) => (call.args[2] as number) < 302 / 2 - 1);
    expect(silhouette.map((call) => call.args.slice(0, 3))).toEqual([
      [1731, 891 - 0.08 * 302, 0.14 * 302],
      [1731, 891 + 0.22 * 302, 0.22 * 302],
    ]);
  });

  it("draws a squircle as a circle where the context cannot trace rounded rectangles", () => {
    const rounded = makeFakeCanvas();
    startBubbleCompositor(rounded.canvas, makeConfig({ bubbleShape: "squircle" }), null);
    expect(drawsOf(rounded.calls, "roundRect")[0].args).toEqual([1580, 740, 302, 302, 0.22 * 302]);

    const plain = makeFakeCanvas({ roundRect: false });
    startBubbleCompositor(plain.canvas, makeConfig({ bubbleShape: "squircle" }), null);
    expect(drawsOf(plain.calls, "arc")[0].args).toEqual([1731, 891, 151, 0, Math.PI * 2]);
  });

  it("leaves the bubble out while it is not to be shown, and follows size changes", () => {
    const { canvas, calls, track } = makeFakeCanvas();
    const stage = startBubbleCompositor(
      canvas,
      makeConfig({ showBubbleOnScreen: false }),
      track as unknown as MediaStreamTrack,
    );
    expect(drawsOf(calls, "drawImage")).toHaveLength(1);
    calls.length = 0;
    stage.setShowBubble(true);
    stage.setBubbleSize(0.9);
    vi.advanceTimersByTime(TIMER_PERIOD_MS);
    expect(drawsOf(calls, "drawImage")[1].args.slice(5)).toEqual([1364, 524, 518, 518]);
  });

  it("cross-fades to the camera filling the frame, mirrored and cropped to cover", () => {
    let now = 0;
    const { canvas, calls } = makeFakeCanvas();
    const config = makeConfig({ showBubbleOnScreen: false });
    const stage = startBubbleCompositor(canvas, config, null, () => now);
    stage.setLayout("webcam");
    expect(stage.getLayout()).toBe("webcam");
    calls.length = 0;
    now = 150;
    vi.advanceTimersByTime(TIMER_PERIOD_MS);
    expect(drawsOf(calls, "drawImage").map((call) => [call.args[0], call.alpha])).toEqual([
      [config.screenSource, 0.5],
      [config.cameraSource, 0.5],
    ]);
    calls.length = 0;
    now = 400;
    vi.advanceTimersByTime(TIMER_PERIOD_MS);
    const [camera] = drawsOf(calls, "drawImage");
    expect(camera.args).toEqual([config.cameraSource, 0, 0, 1920, 1080]);
    expect(camera.alpha).toBe(1);
  });
});

describe("BubbleCompositor with a per-frame reader", () => {
  function stubTrackProcessor() {
    let controller!: ReadableStreamDefaultController<unknown>;
    const readable = new ReadableStream({ start: (c) => void (controller = c) });
    vi.stubGlobal(
      "MediaStreamTrackProcessor",
      class {
        readable = readable;
      },
    );
    return controller;
  }

  it("draws each display frame and releases it, painting from the elements only when the display goes quiet", async () => {
    const frames = stubTrackProcessor();
    let now = 0;
    const { canvas, calls, track } = makeFakeCanvas();
    const config = makeConfig({ showBubbleOnScreen: true });
    startBubbleCompositor(canvas, config, track as unknown as MediaStreamTrack, () => now);
    expect(track.requestFrame).toHaveBeenCalledTimes(1);

    const frame = { close: vi.fn() };
    frames.enqueue(frame);
    await vi.advanceTimersByTimeAsync(0);
    expect(drawsOf(calls, "drawImage").at(-2)?.args[0]).toBe(frame);
    expect(frame.close).toHaveBeenCalledTimes(1);
    expect(track.requestFrame).toHaveBeenCalledTimes(2);

    await vi.advanceTimersByTimeAsync(TIMER_PERIOD_MS);
    expect(track.requestFrame).toHaveBeenCalledTimes(2);

    // A still screen sends no frames, yet the camera bubble must keep moving.
    now += 100;
    await vi.advanceTimersByTimeAsync(TIMER_PERIOD_MS);
    expect(track.requestFrame).toHaveBeenCalledTimes(3);
    expect(drawsOf(calls, "drawImage").at(-2)?.args[0]).toBe(config.screenSource);
    expect(drawsOf(calls, "drawImage").at(-1)?.args[0]).toBe(config.cameraSource);
  });

  it("goes on painting on the timer after the display ends, so a switch to the camera keeps moving", async () => {
    const frames = stubTrackProcessor();
    let now = 0;
    const { canvas, calls, track } = makeFakeCanvas();
    const config = makeConfig({ showBubbleOnScreen: false });
    const stage = startBubbleCompositor(canvas, config, track as unknown as MediaStreamTrack, () => now);
    frames.enqueue({ close: vi.fn() });
    await vi.advanceTimersByTimeAsync(0);
    frames.close();
    await vi.advanceTimersByTimeAsync(0);

    stage.setLayout("webcam");
    now += 1000;
    const before = track.requestFrame.mock.calls.length;
    await vi.advanceTimersByTimeAsync(1000);
    expect(track.requestFrame.mock.calls.length - before).toBeGreaterThanOrEqual(29);
    expect(drawsOf(calls, "drawImage").at(-1)?.args[0]).toBe(config.cameraSource);
  });
});

describe("FilterCompositor", () => {
  it("paints the camera unmirrored through the low-light filter and ignores layout requests", () => {
    const { canvas, calls, track } = makeFakeCanvas();
    canvas.width = 1280;
    canvas.height = 720;
    const camera = makeReadyVideo({ width: 1280, height: 720 });
    const stage = startFilterCompositor(canvas, camera, track as unknown as MediaStreamTrack, LOW_LIGHT_FILTER);
    const [draw] = drawsOf(calls, "drawImage");
    expect(draw.args).toEqual([camera, 0, 0, 1280, 720]);
    expect(draw.filter).toBe(LOW_LIGHT_FILTER);
    expect(drawsOf(calls, "scale")).toHaveLength(0);
    stage.setLayout("screen");
    expect(stage.getLayout()).toBe("webcam");
    stage.stop();
    vi.advanceTimersByTime(TIMER_PERIOD_MS * 2);
    expect(track.requestFrame).toHaveBeenCalledTimes(1);
  });
});
