// Where overlays sit on the preview and which of them show at a time. Anchors
// are percent of the overlay layer, so they survive any preview size.
import { clipTimeToSeek, isOverlayShownAt } from "./overlays";
import type { MediaAsset, MediaLayer, Overlay, StudioProject } from "./types";

export type OverlayLists = Pick<
  StudioProject,
  "mediaLayers" | "textLayers" | "elementLayers" | "annotationLayers" | "captions"
>;

export interface LayerRect {
  readonly left: number;
  readonly top: number;
  readonly width: number;
  readonly height: number;
}

export interface Point {
  readonly x: number;
  readonly y: number;
}

// Seconds an overlay clip may drift from its place before it is seeked again.
const CLIP_DRIFT = 0.15;

/** The overlays showing at source time t, listed bottom to top. */
export function overlaysAt(lists: OverlayLists, t: number): Overlay[] {
  const stacked: readonly (readonly Overlay[])[] = [
    lists.mediaLayers,
    lists.textLayers,
    lists.elementLayers,
    lists.annotationLayers,
    lists.captions,
  ];
  return stacked.flatMap((overlays) => overlays.filter((overlay) => isOverlayShownAt(overlay, t)));
}

function percentAlong(offset: number, length: number): number {
  if (length <= 0) return 50;
  return Math.min(100, Math.max(0, (offset / length) * 100));
}

/** A pointer position as an overlay anchor: percent of the layer, kept inside it. */
export function pointerToAnchor(pointer: Point, layer: LayerRect): Point {
  return {
    x: percentAlong(pointer.x - layer.left, layer.width),
    y: percentAlong(pointer.y - layer.top, layer.height),
  };
}

export interface MediaSource {
  readonly type: "image" | "video";
  readonly url: string;
}

/** What a media layer shows, or null when its file is missing or only sound. */
export function mediaLayerSource(
  layer: Pick<MediaLayer, "assetId">,
  assets: readonly MediaAsset[],
  urls: ReadonlyMap<string, string>,
): MediaSource | null {
  const asset = assets.find((candidate) => candidate.id === layer.assetId);
  const url = urls.get(layer.assetId);
  if (!asset || !url || asset.type === "audio") return null;
  return { type: asset.type, url };
}

/** Where an overlay clip should be at source time t, or null to leave it where it is. */
export function clipSeekTarget(layer: Pick<MediaLayer, "start">, t: number, clipTime: number): number | null {
  return clipTimeToSeek(layer.start, t, clipTime, CLIP_DRIFT);
}
