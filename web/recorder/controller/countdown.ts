import type { CountdownLength } from "../preferences/preferences";

/** The seconds shown before recording starts, highest first; none for no countdown. */
export function countdownDigits(length: CountdownLength): number[] {
  return Array.from({ length }, (_, index) => length - index);
}
