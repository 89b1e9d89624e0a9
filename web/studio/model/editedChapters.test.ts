import { chaptersThroughEdit } from "./editedChapters";
import { makeSegment } from "./testing/fixtures";
import type { Chapter } from "./types";

const chapter = (id: string, time: number): Chapter => ({ id, label: id, time });

describe("chaptersThroughEdit", () => {
  const chapters = [chapter("intro", 0), chapter("cut", 12), chapter("demo", 30), chapter("end", 36)];

  it.each([
    [
      "an untouched recording keeps every time",
      [makeSegment(0, 36.5)],
      1,
      [
        ["intro", 0],
        ["cut", 12],
        ["demo", 30],
        ["end", 36],
      ],
    ],
    [
      "10 s cut out: a chapter inside is dropped, later ones move up",
      [makeSegment(0, 10), makeSegment(20, 36.5)],
      1,
      [
        ["intro", 0],
        ["demo", 20],
        ["end", 26],
      ],
    ],
    [
      "reordered segments reorder the chapters",
      [makeSegment(20, 36.5), makeSegment(0, 10)],
      1,
      [
        ["demo", 10],
        ["end", 16],
        ["intro", 16.5],
      ],
    ],
    [
      "at double speed times halve",
      [makeSegment(0, 36.5)],
      2,
      [
        ["intro", 0],
        ["cut", 6],
        ["demo", 15],
        ["end", 18],
      ],
    ],
    [
      "a chapter on a segment's end belongs to what follows the cut",
      [makeSegment(0, 12), makeSegment(30, 31)],
      1,
      [
        ["intro", 0],
        ["demo", 12],
      ],
    ],
  ] as const)("%s", (_name, segments, speed, expected) => {
    const placed = chaptersThroughEdit(chapters, segments, speed).map(({ chapter: c, time }) => [c.id, time]);
    expect(placed).toEqual(expected);
  });
});
