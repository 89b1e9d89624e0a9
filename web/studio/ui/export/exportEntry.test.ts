import { makeSegment } from "../../model/testing/fixtures";
import { exportEntry, exportedName } from "./exportEntry";

function entryFor(seconds: number, speed: number) {
  return exportEntry({
    id: "new-id",
    name: "  Demo (Edited)  ",
    blob: new Blob([new Uint8Array(1_572_864)]),
    segments: [makeSegment(100, 100 + seconds / 2), makeSegment(0, seconds / 2)],
    transform: { speed },
    chapters: [{ id: "c1", label: "Intro", time: 75 }, { id: "c2", label: "Late", time: 3725.4996 }],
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

  it("carries the trimmed name, the size in MiB and the chapters at their source times", () => {
    const entry = entryFor(90, 1);
    expect(entry).toMatchObject({ id: "new-id", name: "Demo (Edited)", sizeMB: "1.5", filePath: "", url: "" });
    expect(entry.chapters).toEqual([
      { id: "c1", label: "Intro", time: 75_000, timestamp: "01:15" },
      { id: "c2", label: "Late", time: 3_725_500, timestamp: "1:02:05" },
    ]);
  });

  it("names the export after its recording", () => {
    expect(exportedName("Demo take")).toBe("Demo take (Edited)");
  });
});
