import { drawWaveformStrip } from "./drawWaveformStrip";
import type { WaveformStripInput } from "./waveformStrip";

/** A 2D context that records what was painted, with the colour in use at the time. */
function recordingContext() {
  const rects: { x: number; y: number; width: number; height: number; colour: unknown }[] = [];
  const texts: { text: string; x: number; y: number; colour: unknown; font: string }[] = [];
  const stops: [number, string][] = [];
  const context = {
    fillStyle: "" as unknown,
    font: "",
    textAlign: "start",
    textBaseline: "alphabetic",
    clearRect: () => undefined,
    createLinearGradient: () => ({
      addColorStop: (offset: number, colour: string) => void stops.push([offset, colour]),
    }),
    fillRect(x: number, y: number, width: number, height: number) {
      rects.push({ x, y, width, height, colour: this.fillStyle });
    },
    fillText(text: string, x: number, y: number) {
      texts.push({ text, x, y, colour: this.fillStyle, font: this.font });
    },
  };
  return { context: context as unknown as CanvasRenderingContext2D, rects, texts, stops };
}

const strip: WaveformStripInput = { peaks: null, loading: false, duration: 10, sourceTime: 5, width: 200, height: 100 };

describe("drawWaveformStrip", () => {
  it("shades the strip from clear at the top to dark at the bottom", () => {
    const painted = recordingContext();
    drawWaveformStrip(painted.context, strip);
    expect(painted.stops).toEqual([
      [0, "rgb(0 0 0 / 0)"],
      [0.35, "rgb(0 0 0 / 0.55)"],
      [1, "rgb(0 0 0 / 0.82)"],
    ]);
  });

  it.each([
    ["while loading writes the loading mark", true, [{ text: "…", x: 100, y: 62 }]],
    ["once loading ended without peaks writes nothing", false, []],
  ])("without peaks %s", (_name, loading, expected) => {
    const painted = recordingContext();
    drawWaveformStrip(painted.context, { ...strip, loading });
    expect(painted.texts.map(({ text, x, y }) => ({ text, x, y }))).toEqual(expected);
    expect(painted.rects).toHaveLength(1); // the shade only
  });

  it("paints played bars brighter than the rest and the playhead last", () => {
    const painted = recordingContext();
    drawWaveformStrip(painted.context, { ...strip, peaks: [0.5, 0.5, 0.5, 0.5] });
    const [, ...bars] = painted.rects;
    const playhead = bars.pop();
    expect(bars.map((bar) => bar.colour)).toEqual([
      "rgb(96 165 250 / 0.9)",
      "rgb(96 165 250 / 0.9)",
      "rgb(96 165 250 / 0.9)",
      "rgb(96 165 250 / 0.35)",
    ]);
    expect(playhead).toEqual({ x: 99, y: 22, width: 2, height: 78, colour: "rgb(147 197 253 / 0.95)" });
  });
});
