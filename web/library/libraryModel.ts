// What the library shows, decided without React so the rules can be tested alone.
import type { SavedRecording } from "../recordings/types";

/**
 * The recording in the player: the selected one while it is still listed,
 * else the first. A selection can outlive its row (deleted, folder changed).
 */
export function shownRecording(
  recordings: readonly SavedRecording[],
  selectedId: string | null,
): SavedRecording | null {
  return recordings.find((recording) => recording.id === selectedId) ?? recordings[0] ?? null;
}

/** "1 chapter", "3 chapters"; none when there are no chapters to mention. */
export function chapterCountText(count: number): string | null {
  if (count === 0) return null;
  return `${count} chapter${count === 1 ? "" : "s"}`;
}

export function savedOnComputerText(count: number): string {
  return `${count} saved on this computer · files do not appear on other devices`;
}

export function savedLocallyText(count: number): string {
  return `${count} saved locally`;
}
