import { describe, expect, it } from "vitest";
import {
  BUBBLE_KEY_DIRECTIONS,
  bubbleBorderWidth,
  bubbleElementSizeRem,
  bubbleFrameClassName,
  compositeCanvasSize,
  computeBubblePlacement,
  dragResizeBubble,
  PREVIEW_BUBBLE_BASE_REM,
  resizeHandleClassName,
  resizeHandleCorner,
  stepBubbleSize,
  WINDOW_BUBBLE_BASE_REM,
} from "./geometry";

describe("computeBubblePlacement", () => {
  it.each([
    [1920, 1080, "bottom-right", 0.28, { bubbleSize: 302, margin: 38, x: 1580, y: 740 }],
    [1280, 720, "top-left", 0.12, { bubbleSize: 86, margin: 26, x: 26, y: 26 }],
    [800, 600, "bottom-left", 0.48, { bubbleSize: 288, margin: 24, x: 24, y: 288 }],
    [800, 600, "top-right", 0.48, { bubbleSize: 288, margin: 24, x: 488, y: 24 }],
    [1920, 1080, "bottom-right", 0.9, { bubbleSize: 518, margin: 38, x: 1364, y: 524 }],
  ] as const)("%i × %i %s at %s", (width, height, position, size, expected) => {
    expect(computeBubblePlacement(width, height, position, size)).toEqual(expected);
  });

  it("defaults to the bottom-right corner at size 0.28", () => {
    expect(computeBubblePlacement(1920, 1080)).toEqual({ bubbleSize: 302, margin: 38, x: 1580, y: 740 });
  });
});

describe("resize handle", () => {
  it.each([
    ["bottom-right", "tl"],
    ["bottom-left", "tr"],
    ["top-right", "bl"],
    ["top-left", "br"],
  ] as const)("a %s bubble has its handle at %s", (position, corner) => {
    expect(resizeHandleCorner(position)).toBe(corner);
    expect(resizeHandleClassName(position)).toBe(`bubble-resize-handle bubble-resize-handle--${corner}`);
  });
});

describe("dragResizeBubble", () => {
  it.each([
    ["bottom-right", 0.28, -110, 0, 0.46],
    ["bottom-right", 0.28, -110, -110, 0.48],
    ["bottom-right", 0.28, 110, 0, 0.12],
    ["bottom-left", 0.28, 55, 0, 0.37],
    ["top-right", 0.28, 0, 55, 0.37],
    ["top-left", 0.28, -55, 0, 0.19],
    ["top-left", 0.3, 0, 0, 0.3],
  ] as const)("%s from %s by (%i, %i) gives %s", (position, start, dx, dy, expected) => {
    expect(dragResizeBubble(start, position, dx, dy)).toBe(expected);
  });
});

describe("keyboard resizing", () => {
  it.each([
    ["ArrowUp", 0.28, 0.31],
    ["ArrowRight", 0.47, 0.48],
    ["ArrowDown", 0.12, 0.12],
    ["ArrowLeft", 0.28, 0.25],
  ])("%s from %s gives %s", (key, size, expected) => {
    expect(stepBubbleSize(size, BUBBLE_KEY_DIRECTIONS[key])).toBe(expected);
  });
});

describe("bubble element", () => {
  it("scales its rem size from the base, which the default size shows at", () => {
    expect(bubbleElementSizeRem(0.28, PREVIEW_BUBBLE_BASE_REM)).toBe(3.5);
    expect(bubbleElementSizeRem(0.42, WINDOW_BUBBLE_BASE_REM)).toBeCloseTo(11.25);
    expect(bubbleElementSizeRem(0.05, WINDOW_BUBBLE_BASE_REM)).toBeCloseTo((0.12 / 0.28) * 7.5);
    expect(bubbleFrameClassName("squircle", "brand")).toBe("bubble-frame bubble-frame--squircle bubble-frame--brand");
  });

  it.each([
    [1920, 3],
    [1280, 2],
    [800, 1.5],
  ])("border width on a %i-wide canvas is %s", (width, expected) => {
    expect(bubbleBorderWidth(width)).toBe(expected);
  });
});

describe("compositeCanvasSize", () => {
  const video = (videoWidth: number, videoHeight: number) => ({ videoWidth, videoHeight });
  const track = (width?: number, height?: number) => ({ getSettings: () => ({ width, height }) });

  it.each([
    [2560, 1440, "1080p", 1920, 1080],
    [1366, 768, "720p", 1280, 720],
    [1920, 1200, "720p", 1280, 800],
    [1281, 721, "1080p", 1282, 722],
    [640, 360, "1080p", 640, 360],
    [1, 1, "720p", 2, 2],
  ] as const)("%i × %i at %s gives %i × %i", (width, height, quality, expectedWidth, expectedHeight) => {
    expect(compositeCanvasSize(video(width, height), null, quality)).toEqual({
      width: expectedWidth,
      height: expectedHeight,
    });
  });

  it("falls back to the track's settings, then to 1920 × 1080", () => {
    expect(compositeCanvasSize(video(0, 0), track(1366, 768), "720p")).toEqual({ width: 1280, height: 720 });
    expect(compositeCanvasSize(video(0, 0), track(), "720p")).toEqual({ width: 1280, height: 720 });
    expect(compositeCanvasSize(null, null, "1080p")).toEqual({ width: 1920, height: 1080 });
  });
});
