// What a typed start or end of an overlay becomes. An overlay keeps at least
// a tenth of a second, so each side stops short of the other one.

const MIN_OVERLAY_SPAN = 0.1;

/** The number a field's text holds, or null when it is not one (an empty or half-typed field). */
export function typedSeconds(text: string): number | null {
  if (text.trim() === "") return null;
  const value = Number(text);
  return Number.isFinite(value) ? value : null;
}

/** A typed start: not below 0 and at least the minimum span before the end. */
export function typedStart(value: number, end: number): number {
  return Math.min(Math.max(value, 0), end - MIN_OVERLAY_SPAN);
}

/** A typed end: not past the source duration and at least the minimum span after the start. */
export function typedEnd(value: number, start: number, duration: number): number {
  return Math.max(Math.min(value, duration), start + MIN_OVERLAY_SPAN);
}

/** Seconds with one decimal, as the timing fields and texts show them. */
export function oneDecimal(seconds: number): string {
  return seconds.toFixed(1);
}
