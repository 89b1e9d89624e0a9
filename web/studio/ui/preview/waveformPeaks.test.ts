import { PEAK_COUNT, reducePeaks } from "./waveformPeaks";

describe("reducePeaks", () => {
  it.each([
    ["the loudest absolute sample of each slice", [0.1, -0.6, 0.3, 0.2, -0.05, 0.04], 3, [0.6, 0.3, 0.05]],
    ["a remainder shorter than a column is not looked at", [0.1, 0.2, 0.3, 0.4, 0.9], 2, [0.2, 0.4]],
    ["fewer samples than columns leave the last columns silent", [0.5, -0.7], 4, [0.5, 0.7, 0, 0]],
    ["no samples give silence", [], 3, [0, 0, 0]],
    ["an overshoot past full scale counts as full scale", [1.3, 0.2], 2, [1, 0.2]],
  ])("%s", (_name, samples, count, expected) => {
    expect(reducePeaks(samples, count)).toEqual(expected);
  });

  it("reduces to 2000 columns by default", () => {
    const samples = Float32Array.from({ length: 4001 }, (_, index) => (index === 3999 ? -0.8 : 0.1));
    const peaks = reducePeaks(samples);
    expect(peaks).toHaveLength(PEAK_COUNT);
    expect(peaks[1999]).toBeCloseTo(0.8);
    expect(peaks[0]).toBeCloseTo(0.1);
  });
});
