import { makeSegment } from "../../model/testing/fixtures";
import { CUT_OPACITY, KEPT_OPACITY, waveformBars } from "./waveformBars";

describe("waveformBars", () => {
  it("spreads one bar per peak over the lane, centred and at least a pixel tall", () => {
    const bars = waveformBars([1, 0.5, 0], [makeSegment(0, 10)], 10, 300, 48);
    expect(bars.map((bar) => [bar.x, bar.y, bar.width, bar.height])).toEqual([
      [0, 2, 62, 44],
      [100, 13, 62, 22],
      [200, 23.5, 62, 1],
    ]);
    expect(bars.map((bar) => bar.radius)).toEqual([1.25, 1.25, 1.25]);
  });

  it("keeps bars a pixel wide when the peaks outnumber the pixels", () => {
    const bars = waveformBars(new Array(1000).fill(0.2), [makeSegment(0, 10)], 10, 100, 48);
    expect(bars[1].x).toBeCloseTo(0.1, 9);
    expect(bars[1].width).toBe(1);
    expect(bars[1].radius).toBe(0.5);
  });

  it("fades the bars of cut parts", () => {
    // Peaks at 0, 2.5, 5 and 7.5 s; kept are 0–2 s and 5–6 s.
    const bars = waveformBars([1, 1, 1, 1], [makeSegment(5, 6), makeSegment(0, 2)], 10, 400, 48);
    expect(bars.map((bar) => bar.opacity)).toEqual([KEPT_OPACITY, CUT_OPACITY, KEPT_OPACITY, CUT_OPACITY]);
  });

  it.each([
    ["without peaks", [], 10],
    ["while the duration is unknown", [0.4, 0.6], 0],
  ])("draws nothing %s", (_, peaks, duration) => {
    expect(waveformBars(peaks, [makeSegment(0, 10)], duration, 300, 48)).toEqual([]);
  });
});
