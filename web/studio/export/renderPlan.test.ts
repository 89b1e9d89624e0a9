import { DEFAULT_ADJUST, DEFAULT_EFFECTS, DEFAULT_TRANSFORM, DEFAULT_TRANSITION } from "../model/defaults";
import { makeCaption, makeElement, makeText } from "../model/testing/fixtures";
import { resolvePreset } from "./exportPresets";
import {
  baseGain,
  containerType,
  exportSpeed,
  fadeGain,
  hasVisualEdits,
  needsDownscale,
  pickMimeType,
  planRender,
  type VisualSettings,
} from "./renderPlan";

const plain: VisualSettings = {
  transform: DEFAULT_TRANSFORM,
  adjust: DEFAULT_ADJUST,
  effects: DEFAULT_EFFECTS,
  transition: DEFAULT_TRANSITION,
  mediaLayers: [],
  textLayers: [],
  elementLayers: [],
  annotationLayers: [],
  captions: [],
};

describe("hasVisualEdits", () => {
  it("is false for the defaults, and for frame fit and speed alone", () => {
    expect(hasVisualEdits(plain)).toBe(false);
    expect(
      hasVisualEdits({
        ...plain,
        transform: { ...DEFAULT_TRANSFORM, speed: 2 },
        adjust: { ...DEFAULT_ADJUST, frameFit: "fill" },
      }),
    ).toBe(false);
  });

  it.each<[string, Partial<VisualSettings>]>([
    ["scale", { transform: { ...DEFAULT_TRANSFORM, scale: 90 } }],
    ["posX", { transform: { ...DEFAULT_TRANSFORM, posX: 4 } }],
    ["posY", { transform: { ...DEFAULT_TRANSFORM, posY: -4 } }],
    ["rotation", { transform: { ...DEFAULT_TRANSFORM, rotation: 1 } }],
    ["aspect", { transform: { ...DEFAULT_TRANSFORM, aspectRatio: "1:1" } }],
    ["crop top", { adjust: { ...DEFAULT_ADJUST, cropTop: 1 } }],
    ["crop bottom", { adjust: { ...DEFAULT_ADJUST, cropBottom: 1 } }],
    ["crop left", { adjust: { ...DEFAULT_ADJUST, cropLeft: 1 } }],
    ["crop right", { adjust: { ...DEFAULT_ADJUST, cropRight: 1 } }],
    ["background", { adjust: { ...DEFAULT_ADJUST, backgroundType: "solid" } }],
    ["effect preset", { effects: { ...DEFAULT_EFFECTS, preset: "warm" } }],
    ["brightness", { effects: { ...DEFAULT_EFFECTS, brightness: 101 } }],
    ["contrast", { effects: { ...DEFAULT_EFFECTS, contrast: 99 } }],
    ["saturation", { effects: { ...DEFAULT_EFFECTS, saturation: 0 } }],
    ["blur", { effects: { ...DEFAULT_EFFECTS, blur: 2 } }],
    ["transition", { transition: { type: "dissolve", duration: 0.35 } }],
    ["text", { textLayers: [makeText(0, 1)] }],
    ["element", { elementLayers: [makeElement(0, 1)] }],
    ["caption", { captions: [makeCaption(0, 1)] }],
  ])("is true with a changed %s", (_name, change) => {
    expect(hasVisualEdits({ ...plain, ...change })).toBe(true);
  });
});

describe("needsDownscale", () => {
  it.each([
    [1920, 1080, false],
    [1922, 1082, false],
    [1923, 1080, true],
    [1920, 1083, true],
    [2560, 1440, true],
    [1280, 720, false],
    [0, 0, false],
  ])("a %i × %i source into 1920 × 1080: %s", (width, height, expected) => {
    expect(needsDownscale({ width, height }, { width: 1920, height: 1080 })).toBe(expected);
  });
});

describe("planRender", () => {
  const { transform: _transform, ...visual } = plain;
  const landscape = DEFAULT_TRANSFORM;
  const withText = { ...visual, textLayers: [makeText(0, 1)] };

  it.each([
    ["1080p, no edits, 1920 × 1080 source", "1080p", visual, 1920, 1080, 60, false, 30, "vp9"],
    ["1080p, no edits, 2560 × 1440 source", "1080p", visual, 2560, 1440, 60, true, 30, "vp9"],
    ["720p, no edits, 1280 × 720 source", "720p", visual, 1280, 720, 60, false, 30, "vp9"],
    ["720p, no edits, 1920 × 1080 source", "720p", visual, 1920, 1080, 60, true, 24, "vp8"],
    ["1080p canvas, exactly 300 s", "1080p", withText, 1920, 1080, 300, true, 24, "vp8"],
    ["1080p canvas, 299.9 s", "1080p", withText, 1920, 1080, 299.9, true, 30, "vp9"],
    ["1080p direct, 600 s", "1080p", visual, 1920, 1080, 600, false, 30, "vp9"],
    ["vertical of a landscape project", "vertical", visual, 1080, 1920, 60, true, 30, "vp9"],
  ] as const)("%s", (_name, key, settings, width, height, seconds, canvasPath, frameRate, preferred) => {
    const plan = planRender(resolvePreset(key, landscape), settings, { width, height }, seconds);
    expect(plan.canvasPath).toBe(canvasPath);
    expect(plan.frameRate).toBe(frameRate);
    expect(plan.mimeCandidates[0]).toBe(`video/webm;codecs=${preferred},opus`);
    expect(plan.mimeCandidates.at(-1)).toBe("video/webm");
  });
});

describe("pickMimeType", () => {
  const candidates = ["video/webm;codecs=vp9,opus", "video/webm;codecs=vp8,opus", "video/webm"];

  it("takes the first supported candidate, else plain WebM", () => {
    expect(pickMimeType(candidates, (type) => type.includes("vp8"))).toBe("video/webm;codecs=vp8,opus");
    expect(pickMimeType(candidates, () => false)).toBe("video/webm");
  });

  it("types the blob by container only", () => {
    expect(containerType("video/webm;codecs=vp9,opus")).toBe("video/webm");
  });
});

describe("exportSpeed", () => {
  it.each([
    [0, 1],
    [1.5, 1.5],
    [0.1, 0.25],
    [8, 4],
  ])("speed %d plays at %d", (speed, expected) => {
    expect(exportSpeed({ speed })).toBe(expected);
  });
});

describe("audio gain", () => {
  it.each([
    [0.5, false, 0.5],
    [0.5, true, 0.575],
    [0.95, true, 1],
    [1.6, false, 1.6],
  ])("volume %d, normalise %s: base gain %d", (volume, normalize, expected) => {
    expect(
      baseGain({
        volume,
        audio: { fadeIn: 0, fadeOut: 0, normalize, waveformOnTimeline: false, waveformOnVideo: false },
      }),
    ).toBeCloseTo(expected);
  });

  it.each([
    ["no fades", 5, 0, 0, 0.8],
    ["half-way into a 2 s fade-in", 1, 2, 0, 0.4],
    ["start of a fade-in", 0, 2, 0, 0],
    ["1 s before the end of a 2 s fade-out", 9, 0, 2, 0.4],
    ["the very end", 10, 0, 2, 0],
    ["past the end", 11, 0, 2, 0],
    ["both fades overlapping", 1, 2, 18, 0.4 * (9 / 18)],
  ])("%s", (_name, position, fadeIn, fadeOut, expected) => {
    expect(fadeGain(position, 10, 0.8, fadeIn, fadeOut)).toBeCloseTo(expected);
  });

  it("never goes above full volume", () => {
    expect(fadeGain(5, 10, 1.6, 0, 0)).toBe(1);
  });
});
