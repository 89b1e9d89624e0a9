import type { MediaAsset, MediaType, StudioProject } from "./types";

/** What import needs of a file: its name, MIME type and size in bytes. */
export interface MediaFileInfo {
  readonly name: string;
  readonly type: string;
  readonly size: number;
}

export function mediaTypeOf(mimeType: string): MediaType | null {
  if (mimeType.startsWith("video/")) return "video";
  if (mimeType.startsWith("audio/")) return "audio";
  if (mimeType.startsWith("image/")) return "image";
  return null;
}

/** The file name without its last extension, or the whole name when nothing would be left. */
export function mediaNameOf(fileName: string): string {
  const dot = fileName.lastIndexOf(".");
  const stem = dot < 0 ? fileName : fileName.slice(0, dot);
  return stem === "" ? fileName : stem;
}

const BYTES_PER_KB = 1024;
const BYTES_PER_MB = 1048576;

export function sizeInMegabytes(bytes: number): string {
  return (bytes / BYTES_PER_MB).toFixed(1);
}

/** A file's size as people read it: whole kilobytes below a megabyte ("4 KB"), else megabytes with one decimal. */
export function fileSizeText(bytes: number): string {
  const kilobytes = Math.ceil(bytes / BYTES_PER_KB);
  return kilobytes < BYTES_PER_KB ? `${kilobytes} KB` : `${sizeInMegabytes(bytes)} MB`;
}

/** The descriptor of an imported file without its id, or null when its type is refused. */
export function describeMediaFile(file: MediaFileInfo): Omit<MediaAsset, "id"> | null {
  const type = mediaTypeOf(file.type);
  if (!type) return null;
  return { name: mediaNameOf(file.name), type, sizeMB: sizeInMegabytes(file.size) };
}

export function addMediaAsset(project: StudioProject, asset: MediaAsset): StudioProject {
  return { ...project, mediaAssets: [...project.mediaAssets, asset] };
}

/** Removes an imported file's descriptor together with every layer that shows it. */
export function removeMediaAsset(project: StudioProject, id: string): StudioProject {
  if (!project.mediaAssets.some((asset) => asset.id === id)) return project;
  return {
    ...project,
    mediaAssets: project.mediaAssets.filter((asset) => asset.id !== id),
    mediaLayers: project.mediaLayers.filter((layer) => layer.assetId !== id),
  };
}

/** The part of a stored file's record the project's descriptor is rebuilt from. */
export type StoredMediaSummary = Pick<MediaAsset, "id" | "name" | "type" | "sizeMB">;

/**
 * The project's assets as storage actually holds them: descriptors whose file
 * is gone drop out, and stored files the project does not list (for instance
 * after a reset) come back at the end, in store order.
 */
export function reconcileMediaAssets(
  assets: readonly MediaAsset[],
  stored: readonly StoredMediaSummary[],
): MediaAsset[] {
  const storedIds = new Set(stored.map((record) => record.id));
  const listedIds = new Set(assets.map((asset) => asset.id));
  const kept = assets.filter((asset) => storedIds.has(asset.id));
  const recovered = stored
    .filter((record) => !listedIds.has(record.id))
    .map(({ id, name, type, sizeMB }) => ({ id, name, type, sizeMB }));
  return [...kept, ...recovered];
}
