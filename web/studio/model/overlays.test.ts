import {
  addOverlays,
  captionsFromCues,
  newAnnotationLayer,
  newCaption,
  newElementLayer,
  newMediaLayer,
  newTextLayer,
  newTextLayerFromPreset,
  overlaysOf,
  removeOverlay,
  updateOverlay,
  updateOverlayPosition,
  updateOverlayTiming,
} from "./overlays";
import { makeCaption, makeProject, makeText } from "./testing/fixtures";

const D = 65;

describe("new overlays at the playhead", () => {
  it.each([
    [
      "text",
      newTextLayer("Hi", 10, D),
      {
        kind: "text",
        content: "Hi",
        fontSize: 32,
        color: "#ffffff",
        align: "center",
        x: 50,
        y: 85,
        start: 10,
        end: 14,
      },
    ],
    [
      "badge",
      newElementLayer("badge", 10, D),
      { kind: "element", element: "badge", label: "New", scale: 100, x: 50, y: 50, start: 10, end: 14 },
    ],
    [
      "annotation",
      newAnnotationLayer("Note", 10, D),
      { kind: "annotation", style: "callout", content: "Note", x: 50, y: 40, start: 10, end: 13 },
    ],
    ["circle annotation", newAnnotationLayer("Note", 10, D, "circle"), { style: "circle" }],
    ["caption", newCaption("Words", 10, D), { kind: "caption", content: "Words", x: 50, y: 92, start: 10, end: 13 }],
    [
      "media",
      newMediaLayer("asset", 10, D),
      { kind: "media", assetId: "asset", scale: 100, opacity: 100, x: 75, y: 75, start: 10, end: 15 },
    ],
    ["text one second before the end", newTextLayer("Hi", D - 1, D), { start: 64, end: 65 }],
    ["text at the end", newTextLayer("Hi", D, D), { start: 65, end: 65.25 }],
  ])("%s", (_name, overlay, expected) => {
    expect(overlay).toMatchObject(expected);
    expect(overlay.id).toMatch(/^[0-9a-f-]{36}$/);
  });

  it.each(["arrow", "highlight", "frame"] as const)("a %s carries no label", (element) => {
    expect(newElementLayer(element, 0, D)).not.toHaveProperty("label");
  });

  it.each([
    ["hook", { fontSize: 30, x: 50, y: 14, align: "center" }],
    ["caption", { fontSize: 26, x: 50, y: 86, align: "center" }],
    ["lowerThird", { fontSize: 24, x: 8, y: 76, align: "left" }],
  ] as const)("text preset %s", (preset, expected) => {
    expect(newTextLayerFromPreset(preset, "Watch", 2, D)).toMatchObject({
      ...expected,
      kind: "text",
      content: "Watch",
      color: "#ffffff",
      start: 2,
      end: 6,
    });
  });
});

describe("changing overlays", () => {
  const project = makeProject({
    textLayers: [makeText(1, 3, "t1"), makeText(4, 6, "t2")],
    captions: [makeCaption(0, 2, "c1")],
  });

  it("appends to the kind's own list", () => {
    const added = addOverlays(project, "caption", [newCaption("x", 0, D)]);
    expect(added.captions).toHaveLength(2);
    expect(added.textLayers).toBe(project.textLayers);
  });

  it("merges a patch into one overlay and shares the others", () => {
    const updated = updateOverlay(project, "text", "t1", { content: "New", fontSize: 40 });
    expect(updated.textLayers[0]).toEqual({ ...project.textLayers[0], content: "New", fontSize: 40 });
    expect(updated.textLayers[1]).toBe(project.textLayers[1]);
  });

  it.each([
    [{ x: 120, y: -4 }, [100, 0]],
    [{ x: 30 }, [30, 85]],
    [{ y: 99.5 }, [50, 99.5]],
  ])("position %j is kept inside the frame", (position, [x, y]) => {
    const moved = updateOverlayPosition(project, "text", "t1", position).textLayers[0];
    expect([moved.x, moved.y]).toEqual([x, y]);
  });

  it("merges the given timing only", () => {
    expect(updateOverlayTiming(project, "text", "t2", { end: 9 }).textLayers[1]).toMatchObject({ start: 4, end: 9 });
  });

  it.each([
    ["update", () => updateOverlay(project, "text", "nope", { content: "x" })],
    ["remove", () => removeOverlay(project, "caption", "t1")],
  ])("%s of an unknown id changes nothing", (_name, change) => {
    expect(change()).toBe(project);
  });

  it("removes by kind and id", () => {
    expect(overlaysOf(removeOverlay(project, "text", "t1"), "text").map((t) => t.id)).toEqual(["t2"]);
  });
});

describe("captions from subtitle cues", () => {
  it.each([
    ["inside the recording", { start: 1, end: 2 }, 65, [1, 2]],
    ["shorter than 0.25 s", { start: 1, end: 1.1 }, 65, [1, 1.25]],
    ["ending past the recording", { start: 64, end: 70 }, 65, [64, 65]],
    ["with the duration unknown", { start: 64, end: 70 }, 0, [64, 70]],
    ["starting before zero", { start: -1, end: 2 }, 65, [0, 2]],
    ["starting past the recording keeps 0.25 s", { start: 70, end: 72 }, 65, [70, 70.25]],
  ])("a cue %s", (_name, timing, duration, [start, end]) => {
    const [caption] = captionsFromCues([{ ...timing, content: "Hi" }], duration);
    expect(caption).toMatchObject({ kind: "caption", x: 50, y: 92, content: "Hi", start, end });
  });
});
