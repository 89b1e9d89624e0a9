import { layoutWaveformStrip, type WaveformStripInput } from "./waveformStrip";

const base: WaveformStripInput = {
  peaks: [0.5, 1, 0],
  loading: false,
  duration: 6,
  sourceTime: 2,
  width: 300,
  height: 100,
};

describe("layoutWaveformStrip", () => {
  it.each([
    [
      "no peaks while loading shows the loading mark",
      { peaks: null, loading: true },
      { kind: "empty", loadingMark: true },
    ],
    ["no peaks once loading ended shows nothing", { peaks: null }, { kind: "empty", loadingMark: false }],
    ["an unknown duration shows nothing", { duration: 0 }, { kind: "empty", loadingMark: false }],
  ])("%s", (_name, patch, expected) => {
    expect(layoutWaveformStrip({ ...base, ...patch })).toEqual(expected);
  });

  it("places one bar per peak around 68 % of the height, played up to the playhead", () => {
    const layout = layoutWaveformStrip(base);
    expect(layout).toEqual({
      kind: "bars",
      playheadX: 100,
      bars: [
        { x: 0, y: 68 - 10.5, width: 100, height: 21, played: true },
        { x: 100, y: 68 - 21, width: 100, height: 42, played: true },
        { x: 200, y: 68 - 0.75, width: 100, height: 1.5, played: false },
      ],
    });
  });

  it("keeps bars at least one pixel wide when peaks outnumber pixels", () => {
    const layout = layoutWaveformStrip({ ...base, peaks: [0.2, 0.2, 0.2, 0.2], width: 2 });
    expect(layout.kind === "bars" && layout.bars.map((bar) => bar.width)).toEqual([1, 1, 1, 1]);
  });
});
