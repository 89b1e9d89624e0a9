// The waveform strip over the picture, laid out in strip pixels. Pure, so the
// drawing code only paints what this decides.

export interface WaveformBar {
  readonly x: number;
  readonly y: number;
  readonly width: number;
  readonly height: number;
  readonly played: boolean;
}

export interface WaveformStripInput {
  readonly peaks: readonly number[] | null;
  readonly loading: boolean;
  readonly duration: number;
  readonly sourceTime: number;
  readonly width: number;
  readonly height: number;
}

export type WaveformStripLayout =
  | { readonly kind: "empty"; readonly loadingMark: boolean }
  | { readonly kind: "bars"; readonly bars: readonly WaveformBar[]; readonly playheadX: number };

// Bars sit low in the strip, under the darkest part of its gradient.
const BAR_CENTRE = 0.68;
const BAR_REACH = 0.42;
const MIN_BAR_HEIGHT = 1.5;

export function layoutWaveformStrip(input: WaveformStripInput): WaveformStripLayout {
  const { peaks, duration, width, height } = input;
  if (!peaks || peaks.length === 0 || duration <= 0) return { kind: "empty", loadingMark: input.loading };
  const column = width / peaks.length;
  const playheadX = (input.sourceTime / duration) * width;
  const bars = peaks.map((peak, index) => {
    const x = index * column;
    const barHeight = Math.max(peak * BAR_REACH * height, MIN_BAR_HEIGHT);
    return {
      x,
      y: height * BAR_CENTRE - barHeight / 2,
      width: Math.max(column, 1),
      height: barHeight,
      played: x <= playheadX,
    };
  });
  return { kind: "bars", bars, playheadX };
}
