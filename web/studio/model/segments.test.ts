import { deleteSegment, moveSegment, reorderSegment, setSegmentBoundary, splitSegmentAt } from "./segments";
import { makeCaption, makeElement, makeProject, makeSegment, makeText } from "./testing/fixtures";
import type { Segment } from "./types";

const spans = (segments: readonly Segment[]) => segments.map((s) => [s.start, s.end]);
const ids = (segments: readonly Segment[]) => segments.map((s) => s.id);

describe("split", () => {
  const project = makeProject({ segments: [makeSegment(0, 5, "A"), makeSegment(5, 10, "B")] });

  it.each([
    [
      "in the middle of the second",
      7,
      [
        [0, 5],
        [5, 7],
        [7, 10],
      ],
    ],
    [
      "exactly 0.1 s after a start",
      5.1,
      [
        [0, 5],
        [5, 5.1],
        [5.1, 10],
      ],
    ],
    [
      "exactly 0.1 s before an end",
      4.9,
      [
        [0, 4.9],
        [4.9, 5],
        [5, 10],
      ],
    ],
  ])("%s cuts in place", (_name, t, expected) => {
    expect(spans(splitSegmentAt(project, t, 10).segments)).toEqual(expected);
  });

  it.each([
    ["0.05 s into a segment", 5.05],
    ["0.05 s before its end", 9.95],
    ["on the recording's start", 0],
    ["past the duration (clamped onto the end)", 12],
    ["in a cut part", 4],
  ])("%s changes nothing", (_name, t) => {
    const gapped = makeProject({ segments: [makeSegment(0, 3, "A"), makeSegment(5, 10, "B")] });
    const target = t === 4 ? gapped : project;
    expect(splitSegmentAt(target, t, 10)).toBe(target);
  });

  it("gives both pieces new ids, so the old id disappears", () => {
    const split = splitSegmentAt(project, 2, 10).segments;
    expect(split[2].id).toBe("B");
    expect(ids(split).slice(0, 2)).not.toContain("A");
    expect(new Set(ids(split)).size).toBe(3);
  });
});

describe("delete", () => {
  const segments = [makeSegment(0, 5, "A"), makeSegment(5, 10, "B"), makeSegment(10, 15, "C")];
  const project = makeProject({
    segments,
    textLayers: [makeText(1, 4, "inside A"), makeText(2, 6, "reaches into B")],
    captions: [makeCaption(0, 5, "exactly A")],
    elementLayers: [makeElement(6, 9, "inside B")],
    chapters: [{ id: "chapter", label: "", time: 2 }],
    mediaAssets: [{ id: "asset", name: "a", type: "image", sizeMB: "0.1" }],
  });

  it.each([
    ["the first", "A", ["B", "C"], "B"],
    ["a middle one", "B", ["A", "C"], "C"],
    ["the last", "C", ["A", "B"], "B"],
  ])("of %s moves the selection to the segment now in its place", (_name, id, remaining, selected) => {
    const deletion = deleteSegment(project, id);
    expect(ids(deletion!.project.segments)).toEqual(remaining);
    expect(deletion!.selectedSegmentId).toBe(selected);
  });

  it("removes the overlays wholly inside the segment and keeps those reaching outside, chapters and media", () => {
    const { project: after } = deleteSegment(project, "A")!;
    expect(after.textLayers.map((t) => t.id)).toEqual(["reaches into B"]);
    expect(after.captions).toEqual([]);
    expect(after.elementLayers.map((e) => e.id)).toEqual(["inside B"]);
    expect(after.chapters).toBe(project.chapters);
    expect(after.mediaAssets).toBe(project.mediaAssets);
  });

  it("keeps an overlay from 2 s to 6 s when the segment from 0 s to 5 s goes", () => {
    const twoSegments = makeProject({
      segments: [makeSegment(0, 5, "A"), makeSegment(5, 10, "B")],
      textLayers: [makeText(2, 6, "spanning")],
    });
    expect(deleteSegment(twoSegments, "A")!.project.textLayers.map((t) => t.id)).toEqual(["spanning"]);
  });

  it.each([
    ["the only segment", makeProject({ segments: [makeSegment(0, 10, "only")] }), "only"],
    ["an unknown id", project, "nope"],
  ])("of %s is refused", (_name, target, id) => {
    expect(deleteSegment(target, id)).toBeNull();
  });
});

describe("move and reorder", () => {
  const project = makeProject({ segments: [makeSegment(0, 1, "A"), makeSegment(1, 2, "B"), makeSegment(2, 3, "C")] });

  it.each([
    ["A", 1, ["B", "A", "C"]],
    ["C", -1, ["A", "C", "B"]],
    ["A", -1, null],
    ["C", 1, null],
    ["nope", 1, null],
  ] as const)("moving %s by %s", (id, delta, expected) => {
    const moved = moveSegment(project, id, delta);
    if (expected === null) expect(moved).toBe(project);
    else expect(ids(moved.segments)).toEqual(expected);
  });

  it.each([
    ["onto a later segment lands after it", "A", "C", ["B", "C", "A"]],
    ["onto an earlier segment lands before it", "C", "A", ["C", "A", "B"]],
    ["onto its neighbour swaps them", "A", "B", ["B", "A", "C"]],
    ["onto itself changes nothing", "B", "B", null],
    ["onto an unknown target changes nothing", "B", "nope", null],
    ["of an unknown segment changes nothing", "nope", "A", null],
  ])("dropping %s", (_name, dragged, target, expected) => {
    const reordered = reorderSegment(project, dragged, target);
    if (expected === null) expect(reordered).toBe(project);
    else expect(ids(reordered.segments)).toEqual(expected);
  });
});

describe("trim", () => {
  // Source order A, gap, B; playback order B, A.
  const a = makeSegment(0, 5, "A");
  const b = makeSegment(7, 10, "B");
  const reordered = makeProject({ segments: [b, a] });
  const sorted = makeProject({ segments: [a, b] });

  it.each([
    ["A's end is stopped by B's start on the source axis", "A", "end", 8, [0, 7]],
    ["A's end cannot come within 0.1 s of its start", "A", "end", 0, [0, 0.1]],
    ["A's end moves freely in between", "A", "end", 6, [0, 6]],
    ["A's start cannot go below 0", "A", "start", -3, [0, 5]],
    ["A's start stops 0.1 s before its end", "A", "start", 9, [4.9, 5]],
    ["B's start is stopped by A's end", "B", "start", 2, [5, 10]],
    ["B's end is stopped by the duration", "B", "end", 30, [7, 12]],
    ["B's end moves inward", "B", "end", 8.5, [7, 8.5]],
  ] as const)("%s", (_name, id, side, t, span) => {
    for (const project of [reordered, sorted]) {
      const trimmed = setSegmentBoundary(project, id, side, t, 12).segments.find((s) => s.id === id)!;
      expect([trimmed.start, trimmed.end]).toEqual(span);
    }
  });

  it("stops A's end at B's start when B plays first and the two touch", () => {
    const touching = makeProject({ segments: [makeSegment(5, 10, "B"), makeSegment(0, 5, "A")] });
    expect(setSegmentBoundary(touching, "A", "end", 8, 10)).toBe(touching);
    expect(spans(setSegmentBoundary(touching, "A", "end", 3, 10).segments)).toEqual([
      [5, 10],
      [0, 3],
    ]);
  });

  it("keeps the list order", () => {
    expect(ids(setSegmentBoundary(reordered, "A", "end", 6, 12).segments)).toEqual(["B", "A"]);
  });

  it.each([
    ["an unknown id", "nope", "end", 3, 12],
    ["a trim to where the segment already ends", "A", "end", 5, 12],
    ["a duration not known yet", "A", "end", 3, 0],
    ["a duration shorter than the segment's minimum", "B", "end", 9, 7.05],
  ] as const)("changes nothing for %s", (_name, id, side, t, duration) => {
    expect(setSegmentBoundary(sorted, id, side, t, duration)).toBe(sorted);
  });
});
