import {
  blockSpan,
  pointerTime,
  rulerLabels,
  tracksWidthPercent,
  zoomedIn,
  zoomedOut,
  zoomSliderFraction,
} from "./timelineGeometry";

describe("zoom steps", () => {
  it.each([
    [100, 120, 80],
    [180, 200, 160],
    [200, 200, 180],
    [40, 60, 40],
    [50, 70, 40],
    [190, 200, 170],
  ])("from %i zooming in gives %i and out gives %i", (zoom, inward, outward) => {
    expect(zoomedIn(zoom)).toBe(inward);
    expect(zoomedOut(zoom)).toBe(outward);
  });

  it.each([
    [40, 0],
    [120, 0.5],
    [200, 1],
  ])("the slider at %i is %f filled", (zoom, fraction) => {
    expect(zoomSliderFraction(zoom)).toBe(fraction);
  });

  it.each([
    [40, 100],
    [80, 100],
    [100, 100],
    [160, 160],
    [200, 200],
  ])("at zoom %i the tracks are %i %% of the body", (zoom, width) => {
    expect(tracksWidthPercent(zoom)).toBe(width);
  });
});

describe("pointerTime", () => {
  // A 700-pixel tracks area at x = 50: the axis runs from 150 to 750.
  const tracks = { left: 50, width: 700 };

  it.each([
    ["the axis start", 150, 60, 0],
    ["the middle of the axis", 450, 60, 30],
    ["the axis end", 750, 60, 60],
    ["the label column", 100, 60, 0],
    ["past the end", 900, 60, 60],
    ["a quarter in", 300, 10, 2.5],
    ["anywhere, with the duration unknown", 450, 0, 0],
  ])("at %s", (_, clientX, duration, expected) => {
    expect(pointerTime(clientX, tracks, duration)).toBeCloseTo(expected, 9);
  });

  it("without a tracks area reads 0", () => {
    expect(pointerTime(450, null, 60)).toBe(0);
  });

  it("stays finite when the area is no wider than its label column", () => {
    expect(pointerTime(120, { left: 0, width: 80 }, 60)).toBe(60);
  });
});

describe("blockSpan", () => {
  it.each([
    ["a plain span", 2, 6, 10, 0.02, { left: 0.2, width: 0.4 }],
    ["a sliver widened to the minimum", 5, 5.05, 10, 0.02, { left: 0.5, width: 0.02 }],
    ["an overlay sliver", 1, 1.01, 10, 0.015, { left: 0.1, width: 0.015 }],
  ])("%s", (_, start, end, duration, minWidth, expected) => {
    const span = blockSpan(start, end, duration, minWidth);
    expect(span.left).toBeCloseTo(expected.left, 9);
    expect(span.width).toBeCloseTo(expected.width, 9);
  });
});

describe("rulerLabels", () => {
  it.each([
    [60, ["00:00", "00:10", "00:20", "00:30", "00:40", "00:50", "01:00"]],
    [0, ["00:00", "00:10", "00:20", "00:30", "00:40", "00:50", "01:00"]],
    [3.5, ["00:00", "00:01", "00:02", "00:03"]],
    [9, ["00:00", "00:02", "00:04", "00:06", "00:08"]],
    [35, ["00:00", "00:10", "00:20", "00:30"]],
    [65, ["00:00", "00:15", "00:30", "00:45", "01:00"]],
    [0.6, ["00:00"]],
    [3600, ["00:00", "10:00", "20:00", "30:00", "40:00", "50:00", "1:00:00"]],
    [30000, ["00:00", "2:00:00", "4:00:00", "6:00:00", "8:00:00"]],
  ])("over %s seconds reads %j", (duration, texts) => {
    expect(rulerLabels(duration).map((label) => label.text)).toEqual(texts);
  });

  it("places each label at its own time on the axis", () => {
    expect(rulerLabels(3.5).map((label) => label.fraction)).toEqual([0, 1 / 3.5, 2 / 3.5, 3 / 3.5]);
  });
});
