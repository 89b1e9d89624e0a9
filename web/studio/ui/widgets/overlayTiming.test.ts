import { typedEnd, typedSeconds, typedStart } from "./overlayTiming";

describe("overlay timing fields", () => {
  it.each([
    ["a start inside the span", 2, 5, 2],
    ["a start at the end", 5, 5, 4.9],
    ["a start past the end", 8, 5, 4.9],
    ["a negative start", -3, 5, 0],
  ])("%s: %f with end %f → %f", (_case, value, end, expected) => {
    expect(typedStart(value, end)).toBeCloseTo(expected, 9);
  });

  it.each([
    ["an end inside the span", 4, 1, 10, 4],
    ["an end at the start", 1, 1, 10, 1.1],
    ["an end before the start", 0.5, 1, 10, 1.1],
    ["an end past the duration", 12, 1, 10, 10],
  ])("%s: %f with start %f and duration %f → %f", (_case, value, start, duration, expected) => {
    expect(typedEnd(value, start, duration)).toBeCloseTo(expected, 9);
  });

  it.each([
    ["2.5", 2.5],
    ["0", 0],
    ["", null],
    ["  ", null],
    ["abc", null],
    ["1e400", null],
  ])("reads %j as %j", (text, expected) => {
    expect(typedSeconds(text)).toBe(expected);
  });
});
