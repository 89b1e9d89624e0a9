import { DEFAULT_ADJUST, DEFAULT_AUDIO, DEFAULT_EFFECTS, DEFAULT_TRANSFORM, DEFAULT_TRANSITION } from "./defaults";
import { chaptersFromRecording, createProject, normalizeProject } from "./project";
import type { Chapter } from "./types";

describe("a new project", () => {
  it.each([
    [65, 65],
    [0, 0.1],
    [0.04, 0.1],
  ])("for a recording of %s s has one segment from 0 to %s", (duration, end) => {
    const project = createProject("rec", duration, [], 5);
    expect(project.segments).toHaveLength(1);
    expect(project.segments[0]).toMatchObject({ start: 0, end });
    expect(project.segments[0].id).toMatch(/^[0-9a-f-]{36}$/);
  });

  it("starts with the default blocks, full volume and empty lists", () => {
    const project = createProject("rec", 10, [], 5);
    expect(project).toMatchObject({
      recordingId: "rec",
      volume: 1,
      muted: false,
      effects: DEFAULT_EFFECTS,
      transform: DEFAULT_TRANSFORM,
      transition: { type: "none", duration: 0.35 },
      audio: DEFAULT_AUDIO,
      adjust: { backgroundColor: "#050608", backgroundBlur: 12, frameFit: "fit" },
      mediaAssets: [],
      mediaLayers: [],
      textLayers: [],
      elementLayers: [],
      annotationLayers: [],
      captions: [],
      chapters: [],
      updatedAt: 5,
    });
  });

  it("takes over the recording's chapter marks in seconds, keeping id, label and timestamp", () => {
    const chapters = chaptersFromRecording([
      { id: "c2", label: "Demo", time: 75000, timestamp: "01:15" },
      { id: "c1", label: "Intro", time: 1500, timestamp: "00:01" },
    ]);
    expect(chapters[0]).toEqual({ id: "c2", label: "Demo", time: 75, timestamp: "01:15" });
    expect(createProject("rec", 100, chapters).chapters.map((c) => c.id)).toEqual(["c1", "c2"]);
  });
});

describe("normalising a stored record", () => {
  it("fills missing blocks, fields and lists with defaults and keeps stored fields", () => {
    const project = normalizeProject(
      {
        recordingId: "rec",
        segments: [{ id: "s", start: 0, end: 3 }],
        effects: { preset: "warm" },
        transform: { speed: 2, scale: undefined },
        adjust: { cropLeft: 12 },
      },
      42,
    );
    expect(project.effects).toEqual({ ...DEFAULT_EFFECTS, preset: "warm" });
    expect(project.transform).toEqual({ ...DEFAULT_TRANSFORM, speed: 2 });
    expect(project.transition).toEqual(DEFAULT_TRANSITION);
    expect(project.adjust).toEqual({ ...DEFAULT_ADJUST, cropLeft: 12 });
    expect(project).toMatchObject({
      volume: 1,
      muted: false,
      textLayers: [],
      captions: [],
      chapters: [],
      updatedAt: 42,
    });
  });

  it("places captions stored without a position at 50 / 92", () => {
    const project = normalizeProject({
      recordingId: "rec",
      captions: [
        { id: "a", kind: "caption", start: 0, end: 1, content: "no position" },
        { id: "b", kind: "caption", start: 0, end: 1, content: "only x", x: 10 },
      ],
    });
    expect(project.captions.map(({ x, y }) => [x, y])).toEqual([
      [50, 92],
      [10, 92],
    ]);
  });

  it("sorts chapters by time", () => {
    const chapters: Chapter[] = [
      { id: "late", label: "", time: 9 },
      { id: "early", label: "", time: 1 },
    ];
    expect(normalizeProject({ recordingId: "rec", chapters }).chapters.map((c) => c.id)).toEqual(["early", "late"]);
  });
});
