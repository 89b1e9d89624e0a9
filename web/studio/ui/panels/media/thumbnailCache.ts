// Stills of video tiles, kept for the life of the page so switching tools or
// filters never grabs the same frame twice.
import { grabVideoFrame } from "./grabVideoFrame";

export type FrameGrabber = (url: string) => Promise<string | null>;

const stills = new Map<string, string>();
const pending = new Map<string, Promise<string | null>>();

/** An imported file's still is its asset's; the recording's tile is keyed by the recording, so each shows its own. */
export function thumbnailKey(
  tile: { readonly origin: "recording" | "imported"; readonly id: string },
  recordingId: string | null,
): string {
  return tile.origin === "recording" ? `recording:${recordingId}` : `asset:${tile.id}`;
}

export function cachedThumbnail(key: string): string | null {
  return stills.get(key) ?? null;
}

/** The cached still, or one grab shared by every tile that asks while it runs. */
export function thumbnailFor(
  key: string,
  videoUrl: string,
  grab: FrameGrabber = grabVideoFrame,
): Promise<string | null> {
  const cached = stills.get(key);
  if (cached) return Promise.resolve(cached);
  const running = pending.get(key);
  if (running) return running;
  const grabbing = grab(videoUrl).then((still) => {
    // A tile removed while its frame was being grabbed must not leave the still behind.
    if (pending.get(key) !== grabbing) {
      if (still) URL.revokeObjectURL(still);
      return null;
    }
    pending.delete(key);
    if (still) stills.set(key, still);
    return still;
  });
  pending.set(key, grabbing);
  return grabbing;
}

/** Drops a removed item's still and frees its memory. */
export function forgetThumbnail(key: string): void {
  pending.delete(key);
  const still = stills.get(key);
  if (still) URL.revokeObjectURL(still);
  stills.delete(key);
}
