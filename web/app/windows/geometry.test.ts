import { describe, expect, it } from "vitest";
import type { MonitorInfo } from "../../platform/bridge";
import { bubbleWindowPosition, bubbleWindowSize, controlPillPosition } from "./geometry";

const area = (x: number, y: number, width: number, height: number): MonitorInfo["workArea"] => ({
  position: { x, y },
  size: { width, height },
});

describe("bubble window side", () => {
  it.each([
    [0.28, 176],
    [0.12, 75],
    [0.48, 302],
    [0.18, 113],
    [0.42, 264],
    [0.46, 289],
    [0.05, 75],
    ["m", 176],
    [undefined, 176],
  ])("size %s gives %i logical pixels", (size, side) => {
    expect(bubbleWindowSize(size)).toBe(side);
  });
});

describe("control pill position", () => {
  it.each([
    ["1920 × 1040 at scale 1", area(0, 0, 1920, 1040), 1, { x: 740, y: 920 }],
    ["2880 × 1560 at scale 1.5", area(0, 0, 2880, 1560), 1.5, { x: 1110, y: 1380 }],
    ["a second monitor with a top panel", area(1920, 32, 1280, 992), 1, { x: 2340, y: 904 }],
    ["a work area narrower and lower than the pill", area(10, 20, 300, 80), 1, { x: 10, y: 20 }],
  ])("%s", (_case, workArea, scale, position) => {
    expect(controlPillPosition(workArea, scale)).toEqual(position);
  });
});

describe("bubble window position", () => {
  const fullHd = { position: { x: 0, y: 0 }, size: { width: 1920, height: 1080 }, scaleFactor: 1 };

  it.each([
    ["bottom-right on windows", fullHd, "bottom-right", 0.28, 48, { x: 1720, y: 832 }],
    ["top-left on windows", fullHd, "top-left", 0.28, 48, { x: 24, y: 52 }],
    ["bottom-left on macos", fullHd, "bottom-left", 0.28, 56, { x: 24, y: 824 }],
    ["top-right on linux", fullHd, "top-right", 0.28, 56, { x: 1720, y: 52 }],
    ["bottom-right at 0.48", fullHd, "bottom-right", 0.48, 56, { x: 1594, y: 698 }],
    [
      "bottom-right of a second monitor at scale 2",
      { position: { x: 1920, y: 0 }, size: { width: 3840, height: 2160 }, scaleFactor: 2 },
      "bottom-right",
      0.28,
      56,
      { x: 5384, y: 1728 },
    ],
  ])("%s", (_case, monitor, position, size, clearance, expected) => {
    expect(bubbleWindowPosition(monitor, position, size, clearance)).toEqual(expected);
  });
});
