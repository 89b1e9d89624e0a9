import { makeSegment } from "./testing/fixtures";
import { editedDuration, editedToSourceTime, hasEdits, overlayWindow, segmentAt, sourceToEditedTime } from "./timeline";

const a = makeSegment(0, 5, "A");
const b = makeSegment(5, 10, "B");
const gapped = [makeSegment(0, 2, "first"), makeSegment(4, 6, "second"), makeSegment(8, 10, "third")];

describe("edited duration and segment lookup", () => {
  it("sums segment lengths in any order", () => {
    expect(editedDuration([])).toBe(0);
    expect(editedDuration(gapped)).toBe(6);
    expect(editedDuration([b, a])).toBe(10);
  });

  it.each([
    ["a start", [a, b], 0, "A"],
    ["the instant two split pieces share, which the later piece plays", [a, b], 5, "B"],
    ["the same instant with the pieces reordered", [b, a], 5, "B"],
    ["just before that instant", [a, b], 4.999, "A"],
    ["inside the later piece", [a, b], 7, "B"],
    ["the end of the edit, which nothing plays on from", [a, b], 10, "B"],
    ["the edge of a cut, which nothing plays on from", gapped, 2, "first"],
    ["inside a cut", gapped, 3, null],
    ["past the end", [a, b], 10.01, null],
    ["before the start", [a, b], -1, null],
  ])("segment at %s", (_name, segments, t, id) => {
    expect(segmentAt(segments, t)?.id ?? null).toBe(id);
  });
});

describe("hasEdits", () => {
  it.each([
    ["untouched", [makeSegment(0, 65)], 65, false],
    ["within the 0.05 s tolerance", [makeSegment(0.05, 64.95)], 65, false],
    ["start trimmed", [makeSegment(0.06, 65)], 65, true],
    ["end trimmed", [makeSegment(0, 64.9)], 65, true],
    ["split in two", [makeSegment(0, 30), makeSegment(30, 65)], 65, true],
    ["no segments", [], 65, true],
  ])("%s → %s", (_name, segments, duration, expected) => {
    expect(hasEdits(segments, duration)).toBe(expected);
  });
});

describe("source ↔ edited time", () => {
  it.each([
    ["inside the first", gapped, 1, 1],
    ["inside a later one", gapped, 5, 3],
    ["in a cut part", gapped, 3, 2],
    ["before every segment", [makeSegment(2, 4)], 1, 0],
    ["after every segment", gapped, 11, 6],
    ["reordered B, A: inside A", [b, a], 2, 7],
    ["reordered B, A: inside B", [b, a], 6, 1],
    ["reordered B, A: the end of A, which ends the edit", [b, makeSegment(0, 4, "A")], 4, 9],
  ])("source → edited, %s", (_name, segments, source, edited) => {
    expect(sourceToEditedTime(segments, source)).toBeCloseTo(edited, 9);
  });

  it.each([
    ["start", gapped, 0, 0],
    ["within the second segment", gapped, 3, 5],
    ["on a boundary, the earlier segment's end", gapped, 2, 2],
    ["negative clamps to the start", gapped, -3, 0],
    ["past the end clamps to the last end", gapped, 99, 10],
    ["reordered B, A", [b, a], 7, 2],
    ["no segments", [], 4, 0],
  ])("edited → source, %s", (_name, segments, edited, source) => {
    expect(editedToSourceTime(segments, edited)).toBeCloseTo(source, 9);
  });
});

describe("overlay window of a new overlay", () => {
  it.each([
    ["in the middle", 10, 4, 65, 10, 14],
    ["one second before the end", 64, 4, 65, 64, 65],
    ["at the end", 65, 4, 65, 65, 65.25],
    ["before the start", -2, 3, 65, 0, 3],
    ["with the duration unknown", 0, 4, 0, 0, 0.25],
  ])("%s", (_name, playhead, length, duration, start, end) => {
    expect(overlayWindow(playhead, length, duration)).toEqual({ start, end });
  });
});
