import { makeCaption, makeElement, makeText } from "./testing/fixtures";
import type { MediaAsset, MediaLayer } from "./types";
import { clipSeekTarget, mediaLayerSource, overlaysAt, pointerToAnchor, type OverlayLists } from "./overlayPlacement";

function media(id: string, start: number, end: number, assetId = "asset-1"): MediaLayer {
  return { id, kind: "media", x: 75, y: 75, start, end, assetId, scale: 100, opacity: 100 };
}

function lists(patch: Partial<OverlayLists>): OverlayLists {
  return { mediaLayers: [], textLayers: [], elementLayers: [], annotationLayers: [], captions: [], ...patch };
}

describe("overlaysAt", () => {
  const title = makeText(2, 4, "title");

  it.each([
    ["at its start", 2.0, ["title"]],
    ["at its end", 4.0, ["title"]],
    ["just after its end", 4.01, []],
    ["just before its start", 1.99, []],
  ])("a text from 2 to 4 s %s", (_name, t, expected) => {
    expect(overlaysAt(lists({ textLayers: [title] }), t).map((overlay) => overlay.id)).toEqual(expected);
  });

  it("stacks media, text, elements, annotations and captions from the bottom up", () => {
    const all = lists({
      captions: [makeCaption(0, 5, "caption")],
      annotationLayers: [
        { id: "note", kind: "annotation", x: 50, y: 40, start: 0, end: 5, style: "callout", content: "Hi" },
      ],
      elementLayers: [makeElement(0, 5, "arrow")],
      textLayers: [makeText(0, 5, "title")],
      mediaLayers: [media("picture", 0, 5)],
    });
    expect(overlaysAt(all, 1).map((overlay) => overlay.id)).toEqual(["picture", "title", "arrow", "note", "caption"]);
  });
});

describe("pointerToAnchor", () => {
  const layer = { left: 100, top: 50, width: 200, height: 100 };

  it.each([
    ["the layer's centre", { x: 200, y: 100 }, layer, { x: 50, y: 50 }],
    ["its top-left corner", { x: 100, y: 50 }, layer, { x: 0, y: 0 }],
    ["beyond the left and bottom edges clamps to the edge", { x: 20, y: 400 }, layer, { x: 0, y: 100 }],
    ["beyond the right and top edges clamps to the edge", { x: 900, y: -30 }, layer, { x: 100, y: 0 }],
    [
      "a layer without size gives the centre",
      { x: 10, y: 10 },
      { left: 0, top: 0, width: 0, height: 0 },
      { x: 50, y: 50 },
    ],
  ])("%s", (_name, pointer, rect, expected) => {
    expect(pointerToAnchor(pointer, rect)).toEqual(expected);
  });
});

describe("mediaLayerSource", () => {
  const assets: MediaAsset[] = [
    { id: "clip", name: "clip", type: "video", sizeMB: "1.0" },
    { id: "logo", name: "logo", type: "image", sizeMB: "0.1" },
    { id: "song", name: "song", type: "audio", sizeMB: "3.0" },
    { id: "unstored", name: "gone", type: "image", sizeMB: "0.1" },
  ];
  const urls = new Map([
    ["clip", "blob:clip"],
    ["logo", "blob:logo"],
    ["song", "blob:song"],
  ]);

  it.each([
    ["a clip plays from its URL", "clip", { type: "video", url: "blob:clip" }],
    ["a picture shows from its URL", "logo", { type: "image", url: "blob:logo" }],
    ["a sound has nothing to show", "song", null],
    ["a file without a URL is skipped", "unstored", null],
    ["an asset no longer in the project is skipped", "removed", null],
  ])("%s", (_name, assetId, expected) => {
    expect(mediaLayerSource({ assetId }, assets, urls)).toEqual(expected);
  });
});

describe("clipSeekTarget", () => {
  it.each([
    ["a clip in place is left alone", 3, 1, null],
    ["a small drift is tolerated", 3, 1.1, null],
    ["a larger drift seeks to the place", 3, 1.3, 1],
    ["before the layer's start the clip waits at its beginning", 1, 0.5, 0],
  ])("%s", (_name, t, clipTime, expected) => {
    expect(clipSeekTarget({ start: 2 }, t, clipTime)).toBe(expected);
  });
});
