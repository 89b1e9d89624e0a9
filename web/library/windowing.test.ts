import { describe, expect, it } from "vitest";
import { scrollToShow, visibleRows } from "./windowing";

const base = { scrollTop: 0, viewportHeight: 300, rowPitch: 60, count: 10_000, overscan: 2, initialRows: 20 };

describe("visibleRows", () => {
  it.each([
    ["the top of a long list", {}, { start: 0, end: 7 }],
    ["scrolled half a row in", { scrollTop: 30 }, { start: 0, end: 8 }],
    ["scrolled far down", { scrollTop: 600_000 }, { start: 9_998, end: 10_000 }],
    ["the middle", { scrollTop: 6_000 }, { start: 98, end: 107 }],
    ["a list shorter than the view", { count: 3 }, { start: 0, end: 3 }],
    ["an empty list", { count: 0 }, { start: 0, end: 0 }],
    ["a viewport not measured yet", { viewportHeight: 0 }, { start: 0, end: 20 }],
    ["rows not measured yet", { rowPitch: 0 }, { start: 0, end: 20 }],
    ["a scroll past the end after rows were removed", { scrollTop: 600_000, count: 40 }, { start: 39, end: 40 }],
    ["an overscrolled top", { scrollTop: -50 }, { start: 0, end: 7 }],
  ])("%s", (_case, changes, window) => {
    expect(visibleRows({ ...base, ...changes })).toEqual(window);
  });
});

describe("scrollToShow", () => {
  it.each([
    ["a row in view stays put", 2, 0, 0],
    ["a row above comes to the top", 3, 600, 180],
    ["a row below comes to the bottom", 20, 0, 21 * 60 - 300],
    ["a row cut at the bottom comes fully in", 4, 0, 5 * 60 - 300],
  ])("%s", (_case, index, scrollTop, expected) => {
    expect(scrollToShow(index, scrollTop, 300, 60)).toBe(expected);
  });
});
