import { makeSegment } from "../model/testing/fixtures";
import { editedPosition, exportProgress, reachedSegmentEnd, worthReporting } from "./sequencing";

describe("export sequencing", () => {
  const segment = makeSegment(30, 40);

  it.each([
    [0, 30, 0],
    [5, 33, 8],
    [5, 29.5, 5],
  ])("with %d s done and the element at %d s the edit is at %d s", (done, time, expected) => {
    expect(editedPosition(done, segment, time)).toBe(expected);
  });

  it.each([
    [39.9, false],
    [39.96, true],
    [41, true],
  ])("element at %d s has finished the segment: %s", (time, expected) => {
    expect(reachedSegmentEnd(segment, time)).toBe(expected);
  });

  it.each([
    [5, 10, 0.5],
    [12, 10, 1],
    [3, 0, 0],
  ])("progress at %d of %d s is %d", (position, total, expected) => {
    expect(exportProgress(position, total)).toBe(expected);
  });

  it.each([
    [0, 0.004, false],
    [0, 0.005, true],
    [0.5, 0.503, false],
    [0.998, 1, true],
    [1, 1, false],
  ])("from %d to %d is worth reporting: %s", (last, next, expected) => {
    expect(worthReporting(last, next)).toBe(expected);
  });
});
