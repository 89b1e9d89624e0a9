// Which tiles the media panel shows for a filter. The recording itself always
// comes first; imported files follow in import order.
import { formatClock } from "../../../model/clock";
import { fileSizeText } from "../../../model/media";
import type { MediaAsset, MediaType } from "../../../model/types";
import type { MediaFilter } from "../panelContext";

/** The id of the recording's own tile, which the page highlights at first. */
export const RECORDING_TILE_ID = "main";

export interface MediaTile {
  readonly id: string;
  readonly name: string;
  readonly type: MediaType;
  /** The corner badge: a duration, or the file size for imports without one. */
  readonly badge: string;
  readonly origin: "recording" | "imported";
}

const FILTER_TYPE: Record<MediaFilter, MediaType | null> = {
  all: null,
  videos: "video",
  audio: "audio",
  images: "image",
};

/**
 * `sizes` holds the stored files' byte counts; an asset whose file has not
 * been listed yet shows the size its descriptor keeps, in megabytes.
 */
export function mediaTiles(
  recording: { readonly name: string } | null,
  sourceDuration: number,
  assets: readonly MediaAsset[],
  filter: MediaFilter,
  sizes: ReadonlyMap<string, number> = new Map(),
): MediaTile[] {
  const recordingTiles: MediaTile[] = recording
    ? [
        {
          id: RECORDING_TILE_ID,
          name: recording.name,
          type: "video",
          badge: formatClock(sourceDuration),
          origin: "recording",
        },
      ]
    : [];
  const importedTiles: MediaTile[] = assets.map((asset) => ({
    id: asset.id,
    name: asset.name,
    type: asset.type,
    badge: asset.duration ?? sizeBadge(asset, sizes.get(asset.id)),
    origin: "imported",
  }));
  const wanted = FILTER_TYPE[filter];
  return [...recordingTiles, ...importedTiles].filter((tile) => wanted === null || tile.type === wanted);
}

function sizeBadge(asset: MediaAsset, bytes: number | undefined): string {
  return bytes === undefined ? `${asset.sizeMB} MB` : fileSizeText(bytes);
}

/** The empty Studio offers a place for a video under the filters that would list one. */
export function showsAddVideoTile(hasRecording: boolean, filter: MediaFilter): boolean {
  return !hasRecording && (filter === "all" || filter === "videos");
}

export function emptyGridTextKey(filter: MediaFilter): string {
  if (filter === "audio") return "studioMediaNoAudio";
  if (filter === "images") return "studioMediaNoImages";
  return "studioMediaNoVideos";
}

/** Imported pictures and clips can be laid over the video; sound and the recording itself cannot. */
export function canAddToTimeline(tile: MediaTile): boolean {
  return tile.origin === "imported" && tile.type !== "audio";
}
