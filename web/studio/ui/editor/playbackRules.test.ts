import { makeSegment } from "../../model/testing/fixtures";
import { guardStep, playStart, seekTarget } from "./playbackRules";

const A = makeSegment(0, 5);
const B = makeSegment(8, 10);
// The two pieces of a recording split at 5 s.
const left = makeSegment(0, 5);
const right = makeSegment(5, 10);

describe("guardStep", () => {
  it.each([
    ["inside A keeps playing", [A, B], 3, { action: "continue" }],
    ["near A's end jumps to B", [A, B], 4.97, { action: "jump", to: 8 }],
    ["just before the 0.04 s lead keeps playing", [A, B], 4.95, { action: "continue" }],
    ["at the 0.04 s lead jumps", [A, B], 4.96, { action: "jump", to: 8 }],
    ["near B's end, the last segment, pauses", [A, B], 9.97, { action: "pause" }],
    ["in the cut between them jumps to B", [A, B], 6, { action: "jump", to: 8 }],
    ["after every segment pauses", [A, B], 10.5, { action: "pause" }],
    ["reordered B then A: B's end goes back to A", [B, A], 9.97, { action: "jump", to: 0 }],
    ["reordered B then A: A's end stops", [B, A], 4.97, { action: "pause" }],
    ["no segments pause", [], 1, { action: "pause" }],
    ["exactly at A's end, the edge of the cut, jumps to B", [A, B], 5, { action: "jump", to: 8 }],
    [
      "near the left piece's end plays on into the right piece without a seek",
      [left, right],
      4.97,
      { action: "continue" },
    ],
    ["at the instant the split pieces share plays on", [left, right], 5, { action: "continue" }],
    ["near the right piece's end, the last, pauses", [left, right], 9.97, { action: "pause" }],
    [
      "split pieces reordered: the right piece's end goes back to the left",
      [right, left],
      9.97,
      { action: "jump", to: 0 },
    ],
    ["split pieces reordered: the left piece's end stops", [right, left], 4.97, { action: "pause" }],
  ])("%s", (_name, segments, t, expected) => {
    expect(guardStep(segments, t)).toEqual(expected);
  });
});

describe("seekTarget", () => {
  it.each([
    ["a time inside a segment stays", [A, B], 9, 10, 9],
    ["a time in a cut goes into the first segment in list order", [A, B], 6, 10, 5],
    ["a time in a cut with B listed first goes into B", [B, A], 6, 10, 8],
    ["a time past the recording is clamped to it first", [A, B], 99, 10, 10],
    ["a negative time starts at zero", [A, B], -3, 10, 0],
    ["no segments give zero", [], 4, 10, 0],
    ["the end of the edit, A's end with B listed first, stays there", [B, A], 5, 10, 5],
    ["the start of the right piece of a split stays there", [left, right], 5, 10, 5],
  ])("%s", (_name, segments, t, duration, expected) => {
    expect(seekTarget(segments, t, duration)).toBe(expected);
  });
});

describe("playStart", () => {
  it.each([
    ["inside a segment plays from there", [A, B], 2, 2],
    ["at a segment's end replays it", [A, B], 9.96, 8],
    ["within 0.05 s of a segment's end replays it", [A, B], 9.951, 8],
    ["further than 0.05 s from the end plays on", [A, B], 9.94, 9.94],
    ["in no segment starts at the first one", [B, A], 6, 8],
    ["at a split, on the right piece's start, plays on from there", [left, right], 5, 5],
    ["just before a split plays on into the right piece", [left, right], 4.97, 4.97],
    ["at the end of the edit replays the last piece", [left, right], 10, 5],
  ])("%s", (_name, segments, t, expected) => {
    expect(playStart(segments, t)).toBe(expected);
  });
});
