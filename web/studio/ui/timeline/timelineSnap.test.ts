import { snapTime } from "./timelineSnap";

describe("snapTime", () => {
  it.each([
    ["to the nearest tenth without candidates near", 3.26, [8], 10, 3.3],
    ["onto a candidate within 0.12 s", 4.9, [5.0], 10, 5.0],
    ["onto a candidate exactly 0.12 s away", 4.88, [5.0], 10, 5.0],
    ["not onto a candidate 0.13 s away", 4.87, [5.0], 10, 4.9],
    ["onto the later of two near candidates", 2.05, [2.0, 2.1], 10, 2.1],
    ["onto a playhead that is not on a tenth", 6.3, [6.37], 10, 6.37],
    ["below zero to zero", -0.4, [], 10, 0],
    ["past the end to the end", 10.6, [], 10, 10],
    ["past a candidate outside the recording back into it", 10.05, [10.1], 10, 10],
  ])("snaps %s", (_, t, candidates, duration, expected) => {
    expect(snapTime(t, candidates, duration)).toBeCloseTo(expected, 9);
  });
});
