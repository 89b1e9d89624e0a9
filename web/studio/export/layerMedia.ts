// The imported pictures and clips an export draws, loaded for that export only.
import type { MediaLayer } from "../model/types";
import type { StoredMedia } from "../persistence/media";

export type LayerElement =
  | { readonly type: "image"; readonly element: HTMLImageElement }
  | { readonly type: "video"; readonly element: HTMLVideoElement };

export interface LayerMedia {
  readonly byAsset: Map<string, LayerElement>;
  /** Revokes every object URL and forgets the elements. */
  readonly release: () => void;
}

function loadImage(url: string): Promise<LayerElement> {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => resolve({ type: "image", element: image });
    image.onerror = () => reject(new Error("image failed to load"));
    image.src = url;
  });
}

function loadClip(url: string): Promise<LayerElement> {
  return new Promise((resolve, reject) => {
    const video = document.createElement("video");
    video.muted = true;
    video.playsInline = true;
    video.preload = "auto";
    video.onloadeddata = () => resolve({ type: "video", element: video });
    video.onerror = () => reject(new Error("clip failed to load"));
    video.src = url;
  });
}

/** A file that fails to load is left out: the frame is drawn without it. */
export async function loadLayerMedia(
  records: readonly StoredMedia[],
  layers: readonly MediaLayer[],
): Promise<LayerMedia> {
  const used = new Set(layers.map((layer) => layer.assetId));
  const wanted = records.filter((record) => used.has(record.id) && record.type !== "audio");
  const urls: string[] = [];
  const byAsset = new Map<string, LayerElement>();
  await Promise.all(
    wanted.map(async (record) => {
      const url = URL.createObjectURL(record.blob);
      urls.push(url);
      try {
        byAsset.set(record.id, await (record.type === "image" ? loadImage(url) : loadClip(url)));
      } catch {
        // Left out on purpose; see above.
      }
    }),
  );
  return {
    byAsset,
    release: () => {
      for (const url of urls) URL.revokeObjectURL(url);
      urls.length = 0;
      byAsset.clear();
    },
  };
}
