import type { MediaAsset } from "../../../model/types";
import { canAddToTimeline, emptyGridTextKey, mediaTiles, showsAddVideoTile } from "./mediaTiles";

const assets: MediaAsset[] = [
  { id: "clip", name: "Intro", type: "video", sizeMB: "3.2" },
  { id: "song", name: "Theme", type: "audio", sizeMB: "1.0", duration: "00:42" },
  { id: "logo", name: "Logo", type: "image", sizeMB: "0.1" },
];
const recording = { name: "Demo" };

describe("mediaTiles", () => {
  it.each([
    ["all", ["main", "clip", "song", "logo"]],
    ["videos", ["main", "clip"]],
    ["audio", ["song"]],
    ["images", ["logo"]],
  ] as const)("filter %s keeps %j", (filter, ids) => {
    expect(mediaTiles(recording, 65, assets, filter).map((tile) => tile.id)).toEqual(ids);
  });

  it("badges the recording with its duration and imports with their duration or their file's size", () => {
    const sizes = new Map([["logo", 4096]]);
    expect(mediaTiles(recording, 65, assets, "all", sizes).map((tile) => tile.badge)).toEqual([
      "01:05",
      // Not listed from storage yet: the size the descriptor keeps.
      "3.2 MB",
      "00:42",
      "4 KB",
    ]);
  });

  it("has no recording tile in the empty Studio", () => {
    expect(mediaTiles(null, 0, [], "all")).toEqual([]);
  });

  it.each([
    [false, "all", true],
    [false, "videos", true],
    [false, "audio", false],
    [false, "images", false],
    [true, "all", false],
  ] as const)("with a recording %s, filter %s shows the add-a-video tile: %s", (hasRecording, filter, expected) => {
    expect(showsAddVideoTile(hasRecording, filter)).toBe(expected);
  });

  it.each([
    ["all", "studioMediaNoVideos"],
    ["videos", "studioMediaNoVideos"],
    ["audio", "studioMediaNoAudio"],
    ["images", "studioMediaNoImages"],
  ] as const)("an empty %s grid says %s", (filter, key) => {
    expect(emptyGridTextKey(filter)).toBe(key);
  });

  it("offers the timeline only for imported pictures and clips", () => {
    const offered = mediaTiles(recording, 65, assets, "all").filter(canAddToTimeline);
    expect(offered.map((tile) => tile.id)).toEqual(["clip", "logo"]);
  });
});
