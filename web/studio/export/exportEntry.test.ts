import { makeSegment } from "../model/testing/fixtures";
import { exportEntry, exportedName } from "./exportEntry";

function entryFor(seconds: number, speed: number) {
  return exportEntry({
    id: "new-id",
    name: "  Demo (Edited)  ",
    blob: new Blob([new Uint8Array(1_572_864)]),
    segments: [makeSegment(3700, 3700 + seconds / 2), makeSegment(0, seconds / 2)],
    transform: { speed },
    chapters: [
      { id: "c1", label: "Intro", time: 75 },
      { id: "c2", label: "Late", time: 3725.4996 },
    ],
    finishedAt: new Date("2026-12-15T08:00:00Z"),
  });
}

describe("exportEntry", () => {
  it.each([
    [90, 1.5, "01:00"],
    [90, 1, "01:30"],
    [90, 0, "01:30"],
    [3600, 0.5, "2:00:00"],
    [7200, 8, "30:00"],
  ])("%d s of edit at speed %d lasts %s", (seconds, speed, expected) => {
    expect(entryFor(seconds, speed).duration).toBe(expected);
  });

  it("carries the trimmed name, the size in MiB and the chapters at their places in the output", () => {
    // 3700-3745 s plays first, then 0-45 s; the chapter at 75 s was cut.
    const entry = entryFor(90, 1);
    expect(entry).toMatchObject({ id: "new-id", name: "Demo (Edited)", sizeMB: "1.5", filePath: "", url: "" });
    expect(entry.chapters).toEqual([{ id: "c2", label: "Late", time: 25_500, timestamp: "00:25" }]);
    expect(entryFor(7200, 2).chapters).toEqual([
      { id: "c2", label: "Late", time: 12_750, timestamp: "00:12" },
      { id: "c1", label: "Intro", time: 1_837_500, timestamp: "30:37" },
    ]);
  });

  it("names the export after its recording", () => {
    expect(exportedName("Demo take")).toBe("Demo take (Edited)");
  });
});
