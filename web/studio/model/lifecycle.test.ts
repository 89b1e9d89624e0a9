import { fitUntouchedSegment, isUntouchedSegment, resetEdits, restoreProject } from "./lifecycle";
import { makeCaption, makeProject, makeSegment } from "./testing/fixtures";
import type { Chapter } from "./types";

const recordingChapters = [{ id: "rc", label: "From recording", time: 75000, timestamp: "01:15" }];

describe("restoring a stored project", () => {
  const facts = { listedDuration: 65, chapters: recordingChapters };

  it("takes the recording's chapters only when the record has no chapter list", () => {
    const withoutList = restoreProject({ recordingId: "r", segments: [makeSegment(0, 65)] }, facts);
    expect(withoutList.chapters).toEqual([{ id: "rc", label: "From recording", time: 75, timestamp: "01:15" }]);

    const emptied = restoreProject({ recordingId: "r", segments: [makeSegment(0, 65)], chapters: [] }, facts);
    expect(emptied.chapters).toEqual([]);

    const own: Chapter[] = [{ id: "mine", label: "Mine", time: 3 }];
    expect(restoreProject({ recordingId: "r", segments: [makeSegment(0, 65)], chapters: own }, facts).chapters).toEqual(
      own,
    );
  });

  it.each([
    ["a single segment past the listed duration ends at it", [makeSegment(0, 70)], 65, [[0, 65]]],
    ["a single segment inside it is kept", [makeSegment(2, 40)], 65, [[2, 40]]],
    ["a single segment starting past it keeps the minimum length", [makeSegment(66, 70)], 65, [[64.9, 65]]],
    ["with the duration unknown nothing is clamped", [makeSegment(0, 70)], 0, [[0, 70]]],
    [
      "several segments are left alone",
      [makeSegment(0, 30), makeSegment(40, 70)],
      65,
      [
        [0, 30],
        [40, 70],
      ],
    ],
  ])("%s", (_name, segments, listedDuration, spans) => {
    const project = restoreProject({ recordingId: "r", segments }, { listedDuration, chapters: [] });
    expect(project.segments.map((s) => [s.start, s.end])).toEqual(spans);
  });
});

describe("recognising the untouched segment", () => {
  it.each([
    ["the segment a new project starts with", [makeSegment(0, 65)], 65, true],
    ["the 0.1 s segment of an unknown duration", [makeSegment(0, 0.1)], 0, true],
    ["end trimmed", [makeSegment(0, 64.2)], 65, false],
    ["start trimmed", [makeSegment(0.3, 65)], 65, false],
    ["already grown to the exact duration", [makeSegment(0, 65.4)], 65, false],
    ["two segments", [makeSegment(0, 30), makeSegment(30, 65)], 65, false],
  ])("%s → %s", (_name, segments, listed, expected) => {
    expect(isUntouchedSegment(segments, listed)).toBe(expected);
  });

  it("grows the untouched segment to the exact duration with a new segment", () => {
    const project = makeProject({ segments: [makeSegment(0, 65, "old")] });
    const fitted = fitUntouchedSegment(project, 65.43, 65);
    expect(fitted?.segments).toHaveLength(1);
    expect(fitted?.segments[0]).toMatchObject({ start: 0, end: 65.43 });
    expect(fitted?.segments[0].id).not.toBe("old");
  });

  it.each([
    ["a trimmed segment", [makeSegment(0, 50)], 65.43],
    ["no exact duration", [makeSegment(0, 65)], 0],
    ["a negative duration", [makeSegment(0, 65)], -1],
    ["an exact duration equal to the segment", [makeSegment(0, 65)], 65],
  ])("leaves %s alone", (_name, segments, exact) => {
    expect(fitUntouchedSegment(makeProject({ segments }), exact, 65)).toBeNull();
  });
});

describe("reset", () => {
  it("returns every editable field to a new project's, without chapters", () => {
    const edited = makeProject({
      segments: [makeSegment(0, 3), makeSegment(5, 8)],
      volume: 0.4,
      captions: [makeCaption(1, 2)],
      chapters: [{ id: "c", label: "", time: 1 }],
      mediaAssets: [{ id: "m", name: "logo", type: "image", sizeMB: "0.1" }],
    });
    const reset = resetEdits(edited, 42);
    expect(reset).toMatchObject({ recordingId: "rec-1", volume: 1, captions: [], chapters: [], mediaAssets: [] });
    expect(reset.segments.map((s) => [s.start, s.end])).toEqual([[0, 42]]);
  });
});
