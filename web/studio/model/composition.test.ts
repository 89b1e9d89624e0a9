import { DEFAULT_ADJUST, DEFAULT_EFFECTS, DEFAULT_TRANSFORM } from "./defaults";
import type { EffectsSettings } from "./types";
import { makeSegment } from "./testing/fixtures";
import type { TransitionSettings } from "./types";
import {
  backdropRect,
  cropRect,
  knownSize,
  layerClipTarget,
  mediaLayerRect,
  pictureFilter,
  picturePlacement,
  transitionAlpha,
} from "./composition";

const canvas = { width: 1920, height: 1080 };

describe("cropRect", () => {
  it.each([
    ["no crop", 0, 0, 0, 0, { x: 0, y: 0, width: 1920, height: 1080 }],
    ["10 % off the left", 0, 0, 10, 0, { x: 192, y: 0, width: 1728, height: 1080 }],
    ["top and bottom", 10, 20, 0, 0, { x: 0, y: 108, width: 1920, height: 756 }],
    ["everything cropped away keeps one pixel", 60, 60, 60, 60, { x: 1152, y: 648, width: 1, height: 1 }],
  ])("%s", (_name, cropTop, cropBottom, cropLeft, cropRight, expected) => {
    const rect = cropRect({ ...DEFAULT_ADJUST, cropTop, cropBottom, cropLeft, cropRight }, canvas);
    expect(rect.x).toBeCloseTo(expected.x);
    expect(rect.y).toBeCloseTo(expected.y);
    expect(rect.width).toBeCloseTo(expected.width);
    expect(rect.height).toBeCloseTo(expected.height);
  });
});

describe("picturePlacement", () => {
  const full = cropRect(DEFAULT_ADJUST, canvas);

  it.each([
    ["a landscape source fits a landscape frame exactly", "fit", 100, 1920, 1080, 1],
    ["a 4:3 source fits by height", "fit", 100, 1440, 1080, 1],
    ["a 4:3 source fills by width", "fill", 100, 1440, 1080, 1920 / 1440],
    ["a larger source is scaled down", "fit", 100, 2560, 1440, 0.75],
    ["the user's scale multiplies the fit", "fit", 50, 1920, 1080, 0.5],
  ] as const)("%s", (_name, fit, scale, width, height, expected) => {
    const place = picturePlacement({ ...DEFAULT_TRANSFORM, scale }, fit, full, canvas, { width, height });
    expect(place.scale).toBeCloseTo(expected);
  });

  it("offsets in reference pixels scale with the output, and the picture stays centred under an uneven crop", () => {
    const vertical = { width: 1080, height: 1920 };
    const crop = cropRect({ ...DEFAULT_ADJUST, cropLeft: 20 }, vertical);
    const place = picturePlacement(
      { ...DEFAULT_TRANSFORM, posX: 192, posY: -108, rotation: 90 },
      "fit",
      crop,
      vertical,
      canvas,
    );
    expect(place.centerX).toBeCloseTo(540 + 108);
    expect(place.centerY).toBeCloseTo(960 - 192);
    expect(place.rotationRadians).toBeCloseTo(Math.PI / 2);
    expect(place.scale).toBeCloseTo(864 / 1920);
  });
});

describe("backdropRect", () => {
  it("covers the canvas with a margin, centred", () => {
    const rect = backdropRect({ width: 1080, height: 1920 }, { width: 1920, height: 1080 });
    const scale = (1920 / 1080) * 1.08;
    expect(rect.width).toBeCloseTo(1920 * scale);
    expect(rect.height).toBeCloseTo(1080 * scale);
    expect(rect.x + rect.width / 2).toBeCloseTo(540);
    expect(rect.y + rect.height / 2).toBeCloseTo(960);
  });

  it("uses the canvas size while the source's is unknown", () => {
    expect(knownSize({ width: 0, height: 0 }, canvas)).toBe(canvas);
    expect(knownSize({ width: 640, height: 360 }, canvas)).toEqual({ width: 640, height: 360 });
  });
});

describe("mediaLayerRect", () => {
  it.each([
    ["a landscape picture fills the box's width", 800, 400, 100, 486, 243],
    ["a portrait picture fills the box's height", 400, 800, 100, 243, 486],
    ["half scale", 800, 400, 50, 243, 121.5],
    ["unknown size counts as 320 × 180", 0, 0, 100, 486, 273.375],
  ])("%s", (_name, width, height, scale, expectedWidth, expectedHeight) => {
    const rect = mediaLayerRect({ x: 25, y: 50, scale }, canvas, { width, height });
    expect(rect.width).toBeCloseTo(expectedWidth);
    expect(rect.height).toBeCloseTo(expectedHeight);
    expect(rect.x + rect.width / 2).toBeCloseTo(480);
    expect(rect.y + rect.height / 2).toBeCloseTo(540);
  });
});

describe("transitionAlpha", () => {
  // Reordered: B (10–20) plays before A (0–10).
  const segments = [makeSegment(10, 20), makeSegment(0, 10)];
  const fade: TransitionSettings = { type: "fade", duration: 0.35 };

  it.each([
    ["no transition", { type: "none", duration: 0.35 }, 0, 19.99, 1],
    ["the edit's own start is not faded", fade, 0, 10, 1],
    ["the middle of a segment", fade, 0, 15, 1],
    ["half-way into the fade-out before the boundary", fade, 0, 19.825, 0.5],
    ["at the boundary", fade, 0, 20, 0],
    ["half-way into the fade-in after it", fade, 1, 0.175, 0.5],
    ["the edit's own end is not faded", fade, 1, 10, 1],
    ["dissolve is drawn like fade", { type: "dissolve", duration: 0.35 }, 1, 0, 0],
    ["a tiny duration still lasts 0.05 s", { type: "fade", duration: 0 }, 1, 0.025, 0.5],
  ] as const)("%s", (_name, transition, index, t, expected) => {
    expect(transitionAlpha(transition, segments, index, t)).toBeCloseTo(expected);
  });
});

describe("layerClipTarget", () => {
  it.each([
    [4, 5, 1, null],
    [4, 5, 1.07, null],
    [4, 5, 1.2, 1],
    [4, 3, 0.5, 0],
  ])("layer from %d s at t %d with the clip at %d s: %s", (start, t, clipTime, expected) => {
    expect(layerClipTarget(start, t, clipTime)).toBe(expected);
  });
});

describe("pictureFilter", () => {
  it.each<[string, Partial<EffectsSettings>, string]>([
    ["the neutral look draws unfiltered", {}, "none"],
    ["a preset whose look is not neutral", { preset: "mono" }, "brightness(1) contrast(1.1) saturate(0) grayscale(1)"],
    ["a changed number", { brightness: 120 }, "brightness(1.2) contrast(1) saturate(1)"],
    ["blur alone", { blur: 3 }, "brightness(1) contrast(1) saturate(1) blur(3px)"],
  ])("%s", (_name, change, expected) => {
    expect(pictureFilter({ ...DEFAULT_EFFECTS, ...change })).toBe(expected);
  });
});
