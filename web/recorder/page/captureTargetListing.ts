// How one capture-target listing changes the recorder page: the tiles, the hint
// above them and the selected target. Kept apart from React so every outcome
// can be checked on its own.
import type { CaptureTarget } from "../preferences/preferences";

/** One capture target as the host lists it, with its small picture when there is one. */
export type CaptureTargetTile = {
  id: string;
  name: string;
  thumbnail: string | null;
};

export const LOOKING_HINT = "Looking for capture targets…";
export const NO_TARGETS_HINT = "No capture targets found. Recording will use the system picker.";
export const LISTING_FAILED_HINT = "Allow Screen Recording in System Settings to choose a display or window here.";

export type ListingOutcome = {
  targets: CaptureTargetTile[];
  hint: string | null;
  /** The new selection; undefined leaves the current one as it is. */
  selection?: string;
};

/**
 * An empty list clears the selection so the start goes through the system
 * picker; a list without the selected target selects its first one.
 */
export function listingSucceeded(targets: CaptureTargetTile[], selectedId: string): ListingOutcome {
  if (targets.length === 0) return { targets, hint: NO_TARGETS_HINT, selection: "" };
  const stillListed = targets.some((target) => target.id === selectedId);
  return { targets, hint: null, selection: stillListed ? undefined : targets[0].id };
}

/** A failure keeps the selection: the target may well still exist. */
export function listingFailed(): ListingOutcome {
  return { targets: [], hint: LISTING_FAILED_HINT };
}

/** The hint line above the tiles. */
export function targetsHint(listing: boolean, hint: string | null): string | null {
  return listing ? LOOKING_HINT : hint;
}

/** The word the preview uses for what is captured. */
export function targetWord(captureTarget: CaptureTarget): string {
  if (captureTarget === "tab") return "Browser window";
  if (captureTarget === "window") return "Window";
  return "Screen";
}

/** "bottom-right" reads "bottom right". */
export function positionWords(position: string): string {
  return position.replace("-", " ");
}
