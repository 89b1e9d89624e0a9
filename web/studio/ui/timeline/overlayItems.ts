// The overlays of a project as the timeline lists them: one labelled, timed
// item per overlay, whatever its kind.
import { overlaysOf } from "../../model/overlays";
import type { OverlayKind, StudioProject } from "../../model/types";
import { studioText } from "../text/studioText";

export interface TimelineOverlayItem {
  readonly id: string;
  readonly kind: OverlayKind;
  readonly label: string;
  readonly start: number;
  readonly end: number;
}

// Long texts would only be cut off by the block's edge; a short head reads better in a tooltip too.
const LABEL_LENGTH = 24;

/** The listing order; the sort by start below keeps it among items that start together. */
const KIND_ORDER: readonly OverlayKind[] = ["text", "element", "annotation", "media", "caption"];

function contentLabel(content: string, fallbackKey: string): string {
  return content.length > 0 ? content.slice(0, LABEL_LENGTH) : studioText(fallbackKey);
}

function labelsOf(
  project: StudioProject,
  kind: OverlayKind,
): { id: string; label: string; start: number; end: number }[] {
  switch (kind) {
    case "text":
      return overlaysOf(project, "text").map((layer) => ({
        ...layer,
        label: contentLabel(layer.content, "studioToolText"),
      }));
    case "annotation":
      return overlaysOf(project, "annotation").map((layer) => ({
        ...layer,
        label: contentLabel(layer.content, "studioToolAnnotations"),
      }));
    case "caption":
      return overlaysOf(project, "caption").map((caption) => ({
        ...caption,
        label: contentLabel(caption.content, "studioToolCaptions"),
      }));
    case "element":
      return overlaysOf(project, "element").map((layer) => ({
        ...layer,
        label: studioText(`studioElement_${layer.element}`),
      }));
    case "media":
      return overlaysOf(project, "media").map((layer) => ({
        ...layer,
        label: project.mediaAssets.find((asset) => asset.id === layer.assetId)?.name ?? studioText("studioToolMedia"),
      }));
  }
}

export function timelineOverlayItems(project: StudioProject): TimelineOverlayItem[] {
  const items = KIND_ORDER.flatMap((kind) =>
    labelsOf(project, kind).map(({ id, label, start, end }) => ({ id, kind, label, start, end })),
  );
  // Array sort is stable, so items starting together keep the kind order.
  return items.sort((a, b) => a.start - b.start);
}
