import { describeMediaFile, fileSizeText, reconcileMediaAssets, removeMediaAsset } from "./media";
import { makeProject } from "./testing/fixtures";
import type { MediaAsset } from "./types";

describe("describing an imported file", () => {
  it.each([
    [
      { name: "clip.mp4", type: "video/mp4", size: 2621440 },
      { name: "clip", type: "video", sizeMB: "2.5" },
    ],
    [
      { name: "voice.take2.ogg", type: "audio/ogg", size: 1000 },
      { name: "voice.take2", type: "audio", sizeMB: "0.0" },
    ],
    [
      { name: "logo", type: "image/png", size: 1048576 },
      { name: "logo", type: "image", sizeMB: "1.0" },
    ],
    [
      { name: ".png", type: "image/png", size: 52429 },
      { name: ".png", type: "image", sizeMB: "0.1" },
    ],
  ])("%j", (file, expected) => {
    expect(describeMediaFile(file)).toEqual(expected);
  });

  it.each(["application/pdf", "text/plain", ""])("refuses the type %j", (type) => {
    expect(describeMediaFile({ name: "x", type, size: 1 })).toBeNull();
  });
});

describe("a file's size for people", () => {
  it.each([
    [4096, "4 KB"],
    [4097, "5 KB"],
    [0, "0 KB"],
    [300 * 1024, "300 KB"],
    [1048575, "1.0 MB"],
    [1048576, "1.0 MB"],
    [2.5 * 1048576, "2.5 MB"],
  ])("%s bytes read %s", (bytes, text) => {
    expect(fileSizeText(bytes)).toBe(text);
  });
});

describe("media assets in a project", () => {
  const logo: MediaAsset = { id: "logo", name: "logo", type: "image", sizeMB: "0.1" };
  const clip: MediaAsset = { id: "clip", name: "clip", type: "video", sizeMB: "4.0" };

  it("removing an asset removes the layers that show it", () => {
    const project = makeProject({
      mediaAssets: [logo, clip],
      mediaLayers: [
        { id: "l1", kind: "media", assetId: "logo", x: 1, y: 1, start: 0, end: 1, scale: 100, opacity: 100 },
        { id: "l2", kind: "media", assetId: "clip", x: 1, y: 1, start: 0, end: 1, scale: 100, opacity: 100 },
      ],
    });
    const removed = removeMediaAsset(project, "logo");
    expect(removed.mediaAssets).toEqual([clip]);
    expect(removed.mediaLayers.map((l) => l.id)).toEqual(["l2"]);
    expect(removeMediaAsset(project, "nope")).toBe(project);
  });

  it("follows storage: gone files drop out, unlisted stored files are appended in store order", () => {
    const stored = [
      { id: "extra", name: "extra", type: "audio" as const, sizeMB: "1.0" },
      { id: "clip", name: "clip", type: "video" as const, sizeMB: "4.0" },
    ];
    expect(reconcileMediaAssets([logo, clip], stored)).toEqual([
      clip,
      { id: "extra", name: "extra", type: "audio", sizeMB: "1.0" },
    ]);
  });
});
