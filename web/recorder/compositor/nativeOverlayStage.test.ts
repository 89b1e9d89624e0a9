import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { OverlayLayer, OverlayPicture } from "../sources/nativeRecording";
import { makeFakeCanvas, makeReadyVideo } from "../testing/fakeMedia";
import { CROSS_FADE_MS } from "./crossFade";
import { startNativeOverlayStage, type NativeOverlayConfig } from "./nativeOverlayStage";
import { TIMER_PERIOD_MS } from "./compositorHandle";

type Sent = { layer: OverlayLayer; picture: OverlayPicture | null };

function setUp(fields: Partial<NativeOverlayConfig> = {}, { holdSends = false } = {}) {
  let now = 0;
  const sent: Sent[] = [];
  const pending: (() => void)[] = [];
  const canvases: ReturnType<typeof makeFakeCanvas>[] = [];
  const stage = startNativeOverlayStage(
    {
      cameraSource: makeReadyVideo({ width: 1280, height: 720 }),
      width: 1920,
      height: 1080,
      bubblePosition: "bottom-right",
      bubbleStyle: "pro",
      bubbleShape: "circle",
      bubbleSize: 0.28,
      cameraLowLightFilter: null,
      showBubbleOnScreen: true,
      ...fields,
    },
    (layer, picture) => {
      sent.push({ layer, picture });
      return holdSends ? new Promise<void>((resolve) => pending.push(resolve)) : Promise.resolve();
    },
    {
      createCanvas: () => {
        const canvas = makeFakeCanvas();
        canvases.push(canvas);
        return canvas.canvas;
      },
      encode: async (canvas, type) => `${type} ${canvas.width}x${canvas.height}`,
      clock: () => now,
    },
  );
  const advance = async (ms: number) => {
    now += ms;
    await vi.advanceTimersByTimeAsync(ms);
  };
  return { stage, sent, pending, canvases, advance };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("the overlay stage of the host's recorder", () => {
  it("sends the bubble where the compositor paints it, with room for its border", async () => {
    const { stage, sent, canvases } = setUp();
    await vi.advanceTimersByTimeAsync(0);
    // 1920 × 1080, bottom-right, 0.28: side 302 at (1580, 740); border 3 px, so 9 px of room.
    expect(sent[0]).toEqual({
      layer: "bubble",
      picture: { image: "image/webp 320x320", x: 1571, y: 731, width: 320, height: 320, opacity: 1 },
    });
    const drawn = canvases[0].calls.find((call) => call.op === "drawImage");
    expect(drawn?.args.slice(5)).toEqual([9, 9, 302, 302]);
    expect(canvases[0].calls.some((call) => call.op === "scale" && call.args[0] === -1)).toBe(true);
    stage.stop();
  });

  it("sends a live camera bubble every frame but the placeholder only when it changes", async () => {
    const live = setUp();
    await live.advance(5 * TIMER_PERIOD_MS);
    expect(live.sent.filter((entry) => entry.layer === "bubble").length).toBeGreaterThanOrEqual(5);
    live.stage.stop();

    const still = setUp({ cameraSource: makeReadyVideo({ readyState: 0 }) });
    await still.advance(5 * TIMER_PERIOD_MS);
    expect(still.sent).toHaveLength(1);
    still.stage.setBubbleSize(0.12);
    await still.advance(TIMER_PERIOD_MS);
    expect(still.sent).toHaveLength(2);
    expect(still.sent[1].picture?.width).toBeLessThan(still.sent[0].picture!.width);
    still.stage.stop();
  });

  it("sends nothing while the floating bubble shows and removes a hidden bubble once", async () => {
    const { stage, sent, advance } = setUp({ showBubbleOnScreen: false });
    await advance(3 * TIMER_PERIOD_MS);
    expect(sent).toEqual([]);
    stage.setShowBubble(true);
    await advance(TIMER_PERIOD_MS);
    expect(sent.at(-1)?.picture).not.toBeNull();
    stage.setShowBubble(false);
    await advance(3 * TIMER_PERIOD_MS);
    expect(sent.filter((entry) => entry.picture === null)).toEqual([{ layer: "bubble", picture: null }]);
    stage.stop();
  });

  it("cross-fades to the camera filling the frame and back", async () => {
    const { stage, sent, advance } = setUp();
    await advance(TIMER_PERIOD_MS);
    stage.setLayout("webcam");
    expect(stage.getLayout()).toBe("webcam");
    await advance(CROSS_FADE_MS / 2);
    const halfway = sent.filter((entry) => entry.layer === "camera").at(-1)!.picture!;
    expect(halfway).toMatchObject({ image: "image/jpeg 1280x720", x: 0, y: 0, width: 1920, height: 1080 });
    expect(halfway.opacity).toBeGreaterThan(0.3);
    expect(halfway.opacity).toBeLessThan(0.7);
    const bubbleHalfway = sent.filter((entry) => entry.layer === "bubble").at(-1)!.picture!;
    expect(bubbleHalfway.opacity).toBeCloseTo(1 - halfway.opacity, 1);
    await advance(CROSS_FADE_MS);
    expect(sent.filter((entry) => entry.layer === "bubble").at(-1)).toEqual({ layer: "bubble", picture: null });
    expect(sent.filter((entry) => entry.layer === "camera").at(-1)!.picture!.opacity).toBe(1);
    stage.setLayout("screen");
    await advance(2 * CROSS_FADE_MS);
    expect(sent.filter((entry) => entry.layer === "camera").at(-1)).toEqual({ layer: "camera", picture: null });
    expect(sent.at(-1)?.layer === "bubble" || sent.at(-1)?.picture === null).toBe(true);
    stage.stop();
  });

  it("keeps one picture per layer on its way, so a slow host gets the newest", async () => {
    const { stage, sent, pending, advance } = setUp({}, { holdSends: true });
    await advance(10 * TIMER_PERIOD_MS);
    expect(sent).toHaveLength(1);
    pending.shift()!();
    await advance(TIMER_PERIOD_MS);
    expect(sent).toHaveLength(2);
    stage.stop();
    pending.shift()!();
    await advance(10 * TIMER_PERIOD_MS);
    expect(sent).toHaveLength(2);
  });
});
