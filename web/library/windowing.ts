// Which rows of a long list are worth putting in the page: those in view and
// a few on either side. A library of ten thousand recordings would otherwise
// make ten thousand rows, each with a video element reading its file.

export type WindowInputs = {
  /** The scroll offset of the list, CSS pixels. */
  scrollTop: number;
  /** The height of the visible part of the list, CSS pixels; 0 while unknown. */
  viewportHeight: number;
  /** From the top of one row to the top of the next, CSS pixels. */
  rowPitch: number;
  count: number;
  /** Rows kept on either side of the visible ones, so a short scroll shows no gap. */
  overscan: number;
  /** Rows made while the viewport's height is still unknown. */
  initialRows: number;
};

/** Rows `start` (inclusive) to `end` (exclusive). */
export type RowWindow = { start: number; end: number };

export function visibleRows({
  scrollTop,
  viewportHeight,
  rowPitch,
  count,
  overscan,
  initialRows,
}: WindowInputs): RowWindow {
  if (count === 0) return { start: 0, end: 0 };
  if (viewportHeight <= 0 || rowPitch <= 0) return { start: 0, end: Math.min(count, initialRows) };
  const first = Math.floor(Math.max(0, scrollTop) / rowPitch);
  const last = Math.ceil((Math.max(0, scrollTop) + viewportHeight) / rowPitch);
  const start = Math.min(Math.max(0, first - overscan), Math.max(0, count - 1));
  return { start, end: Math.min(count, Math.max(start + 1, last + overscan)) };
}

/**
 * The scroll offset that brings row `index` fully into view with the least
 * movement, or the current one when it already is.
 */
export function scrollToShow(index: number, scrollTop: number, viewportHeight: number, rowPitch: number): number {
  const top = index * rowPitch;
  const bottom = top + rowPitch;
  if (top < scrollTop) return top;
  if (bottom > scrollTop + viewportHeight) return Math.max(0, bottom - viewportHeight);
  return scrollTop;
}
