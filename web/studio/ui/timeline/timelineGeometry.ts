// Where things sit on the timeline: zoom steps, the time axis as fractions of
// its width, and pointer positions back to source time. No DOM here; callers
// pass the measured rectangles.
import { formatClock } from "../../model/clock";

export const MIN_ZOOM = 40;
export const MAX_ZOOM = 200;
export const DEFAULT_ZOOM = 100;
export const ZOOM_STEP = 20;

/** Every row starts with its label; the time axis takes the rest. */
export const LABEL_COLUMN_PX = 100;

/** Blocks shorter than this share of the axis would be too thin to grab. */
export const MIN_SEGMENT_FRACTION = 0.02;
export const MIN_OVERLAY_FRACTION = 0.015;

// The ruler is labelled over a minute until the recording's length is known.
const UNKNOWN_DURATION_RULER_SPAN = 60;
// At most this many steps between labels, so they never crowd at the smallest window.
const MAX_RULER_STEPS = 6;
// Steps a person counts in, in seconds; past the last, whole hours.
const RULER_STEP_SECONDS = [1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600];
const SECONDS_PER_HOUR = 3600;

export function clampZoom(zoom: number): number {
  return Math.min(MAX_ZOOM, Math.max(MIN_ZOOM, zoom));
}

export function zoomedIn(zoom: number): number {
  return clampZoom(zoom + ZOOM_STEP);
}

export function zoomedOut(zoom: number): number {
  return clampZoom(zoom - ZOOM_STEP);
}

/** How much of the zoom slider's track is filled, 0 to 1. */
export function zoomSliderFraction(zoom: number): number {
  return (clampZoom(zoom) - MIN_ZOOM) / (MAX_ZOOM - MIN_ZOOM);
}

/**
 * The tracks area's width in percent of the scrolling body. It never gets
 * narrower than the body, so zooming out below 100 leaves the view as it is.
 */
export function tracksWidthPercent(zoom: number): number {
  return Math.max(clampZoom(zoom), 100);
}

/** Where source time t sits on the axis, 0 to 1; 0 while the duration is unknown. */
export function axisFraction(t: number, duration: number): number {
  if (duration <= 0 || !Number.isFinite(t)) return 0;
  return Math.min(1, Math.max(0, t / duration));
}

export interface AxisSpan {
  /** Fractions of the axis. */
  readonly left: number;
  readonly width: number;
}

/** The drawn span of a block from start to end, never thinner than `minWidth`. */
export function blockSpan(start: number, end: number, duration: number, minWidth: number): AxisSpan {
  if (duration <= 0) return { left: 0, width: minWidth };
  return { left: start / duration, width: Math.max((end - start) / duration, minWidth) };
}

export interface TracksRect {
  readonly left: number;
  readonly width: number;
}

/** Source time under a pointer at `clientX`, clamped to the recording. */
export function pointerTime(clientX: number, tracks: TracksRect | null, duration: number): number {
  if (!tracks || duration <= 0) return 0;
  const axisWidth = Math.max(tracks.width - LABEL_COLUMN_PX, 1);
  const fraction = (clientX - (tracks.left + LABEL_COLUMN_PX)) / axisWidth;
  return Math.min(1, Math.max(0, fraction)) * duration;
}

export interface RulerLabel {
  readonly text: string;
  /** Where it sits on the axis, 0 to 1. */
  readonly fraction: number;
}

function rulerStep(span: number): number {
  const fitting = RULER_STEP_SECONDS.find((step) => span / step <= MAX_RULER_STEPS);
  return fitting ?? SECONDS_PER_HOUR * Math.ceil(span / SECONDS_PER_HOUR / MAX_RULER_STEPS);
}

/**
 * The ruler's labels at whole, evenly counted seconds from 0 (1 s, 2 s, 5 s,
 * 10 s, … apart), each a different time; the last one is the largest step
 * that still fits in the recording.
 */
export function rulerLabels(duration: number): RulerLabel[] {
  const span = duration > 0 ? duration : UNKNOWN_DURATION_RULER_SPAN;
  const step = rulerStep(span);
  return Array.from({ length: Math.floor(span / step) + 1 }, (_, k) => ({
    text: formatClock(k * step),
    fraction: (k * step) / span,
  }));
}

/** A fraction of the axis as a CSS length inside a row that starts with the label column. */
export function rowOffset(fraction: number): string {
  return `calc(${LABEL_COLUMN_PX}px + (100% - ${LABEL_COLUMN_PX}px) * ${fraction})`;
}
