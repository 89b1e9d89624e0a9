import {
  dragForPress,
  movedOverlayTiming,
  passesMoveThreshold,
  trimmedOverlayTiming,
  type PressTarget,
} from "./dragRules";

const overlay = { kind: "text" as const, id: "t1" };

describe("trimmedOverlayTiming", () => {
  // The overlay spans 2–6 s of a 10-second recording; the playhead is at 3.37 s.
  const current = { start: 2, end: 6 };
  const playhead = 3.37;

  it.each([
    ["the start onto a nearby playhead", "start", 3.3, { start: 3.37, end: 6 }],
    ["the start to the nearest tenth", "start", 2.84, { start: 2.8, end: 6 }],
    ["the start past the end to 0.1 s before it", "start", 8.5, { start: 5.9, end: 6 }],
    ["the start below zero to zero", "start", -3, { start: 0, end: 6 }],
    ["the end onto the recording's end", "end", 9.95, { start: 2, end: 10 }],
    ["the end before the start to 0.1 s after it", "end", 0.5, { start: 2, end: 2.1 }],
    ["the end onto its own start, where it stops 0.1 s after it", "end", 2.05, { start: 2, end: 2.1 }],
  ] as const)("drags %s", (_, side, t, expected) => {
    const timing = trimmedOverlayTiming(side, current, t, playhead, 10);
    expect(timing.start).toBeCloseTo(expected.start, 9);
    expect(timing.end).toBeCloseTo(expected.end, 9);
  });
});

describe("movedOverlayTiming", () => {
  it.each([
    ["a 4-second overlay to the end of a 10-second recording", { start: 2, end: 6 }, 3, 9, 0, { start: 6, end: 10 }],
    ["an overlay before the start back to 0", { start: 2, end: 6 }, 3, -1, 9, { start: 0, end: 4 }],
    ["by a plain amount, snapping the start to a tenth", { start: 2, end: 6 }, 3, 4.52, 9, { start: 3.5, end: 7.5 }],
    ["so that the start lands on the playhead", { start: 2, end: 6 }, 3, 4.3, 3.35, { start: 3.35, end: 7.35 }],
    [
      "without snapping the end: its end passing the playhead stays the length away",
      { start: 2, end: 6 },
      3,
      5.3,
      7.35,
      { start: 4.3, end: 8.3 },
    ],
    ["a span shorter than 0.1 s, which keeps 0.1 s", { start: 9.95, end: 9.98 }, 5, 5, 0, { start: 9.9, end: 10 }],
  ])("moves %s", (_, origin, anchor, t, playhead, expected) => {
    const timing = movedOverlayTiming(origin, anchor, t, playhead, 10);
    expect(timing.start).toBeCloseTo(expected.start, 9);
    expect(timing.end).toBeCloseTo(expected.end, 9);
  });

  it.each([
    [3, 3.03, false],
    [3, 3.04, true],
    [3, 2.9, true],
  ])("from %f to %f counts as moved: %s", (anchor, t, moved) => {
    expect(passesMoveThreshold(anchor, t)).toBe(moved);
  });
});

describe("dragForPress", () => {
  it.each<[PressTarget, unknown]>([
    [
      { type: "overlay-trim", side: "start", overlay, start: 1, end: 3 },
      { kind: "overlay-trim-start", overlay, start: 1, end: 3 },
    ],
    [
      { type: "overlay-trim", side: "end", overlay, start: 1, end: 3 },
      { kind: "overlay-trim-end", overlay, start: 1, end: 3 },
    ],
    [
      { type: "overlay", overlay, start: 1, end: 3 },
      { kind: "overlay-move", overlay, originStart: 1, originEnd: 3, anchor: 2.5, moved: false },
    ],
    [
      { type: "segment", segmentId: "a" },
      { kind: "segment-reorder", segmentId: "a", moved: false },
    ],
    [
      { type: "segment-trim", side: "start", segmentId: "a" },
      { kind: "trim-start", segmentId: "a" },
    ],
    [
      { type: "segment-trim", side: "end", segmentId: "a" },
      { kind: "trim-end", segmentId: "a" },
    ],
    [{ type: "empty" }, { kind: "playhead" }],
    [{ type: "chapter" }, null],
  ])("a press on %o starts %o", (target, drag) => {
    expect(dragForPress(target, 2.5)).toEqual(drag);
  });
});
