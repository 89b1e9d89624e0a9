// The recording's loudness reduced to a fixed number of columns, enough for
// either waveform display at any width without keeping the decoded audio.

export const PEAK_COUNT = 2000;

/**
 * The loudest absolute sample of each of `count` equal slices. Slices are
 * whole samples long, so a remainder at the end (less than one slice per
 * column) is not looked at; with fewer samples than columns the last columns
 * stay silent.
 */
export function reducePeaks(samples: ArrayLike<number>, count = PEAK_COUNT): number[] {
  const sliceLength = Math.max(1, Math.floor(samples.length / count));
  const peaks: number[] = [];
  for (let column = 0; column < count; column += 1) {
    const from = column * sliceLength;
    const to = Math.min(from + sliceLength, samples.length);
    let loudest = 0;
    for (let index = from; index < to; index += 1) {
      loudest = Math.max(loudest, Math.abs(samples[index]));
    }
    // Lossy decoders can overshoot full scale a little; the drawings assume at most 1.
    peaks.push(Math.min(1, loudest));
  }
  return peaks;
}
