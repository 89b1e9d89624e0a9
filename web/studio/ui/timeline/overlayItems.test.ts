import { makeCaption, makeElement, makeProject, makeText } from "../../model/testing/fixtures";
import type { AnnotationLayer, MediaLayer } from "../../model/types";
import { timelineOverlayItems } from "./overlayItems";

function annotation(start: number, end: number, content: string): AnnotationLayer {
  return { id: `note-${start}`, kind: "annotation", x: 50, y: 40, start, end, style: "callout", content };
}

function media(start: number, end: number, assetId: string): MediaLayer {
  return { id: `media-${start}`, kind: "media", x: 75, y: 75, start, end, assetId, scale: 100, opacity: 100 };
}

describe("timelineOverlayItems", () => {
  it.each([
    ["a text by its content", makeProject({ textLayers: [{ ...makeText(0, 4), content: "Welcome" }] }), "Welcome"],
    [
      "a long text by its first 24 characters",
      makeProject({ textLayers: [{ ...makeText(0, 4), content: "An opening title that runs on and on" }] }),
      "An opening title that ru",
    ],
    ["an empty text as Text", makeProject({ textLayers: [{ ...makeText(0, 4), content: "" }] }), "Text"],
    ["an empty annotation as Annotations", makeProject({ annotationLayers: [annotation(0, 3, "")] }), "Annotations"],
    ["an empty caption as Captions", makeProject({ captions: [{ ...makeCaption(0, 3), content: "" }] }), "Captions"],
    ["an element by its kind", makeProject({ elementLayers: [makeElement(0, 4)] }), "Arrow"],
    [
      "a media layer by its asset's name",
      makeProject({
        mediaAssets: [{ id: "logo", name: "Logo", type: "image", sizeMB: "0.1" }],
        mediaLayers: [media(0, 5, "logo")],
      }),
      "Logo",
    ],
    ["a media layer whose asset is gone as Media", makeProject({ mediaLayers: [media(0, 5, "gone")] }), "Media"],
  ])("labels %s", (_, project, label) => {
    expect(timelineOverlayItems(project).map((item) => item.label)).toEqual([label]);
  });

  it("sorts by start and keeps the kind order for equal starts", () => {
    const project = makeProject({
      captions: [makeCaption(1, 3, "caption")],
      mediaLayers: [media(1, 4, "gone")],
      annotationLayers: [annotation(1, 2, "Note")],
      elementLayers: [makeElement(0.5, 2, "element")],
      textLayers: [makeText(1, 5, "text"), makeText(6, 7, "late text")],
    });
    expect(timelineOverlayItems(project).map((item) => `${item.kind}:${item.id}`)).toEqual([
      "element:element",
      "text:text",
      "annotation:note-1",
      "media:media-1",
      "caption:caption",
      "text:late text",
    ]);
  });
});
