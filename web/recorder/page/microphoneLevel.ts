/** Quiet rooms sit near -60 dBFS, a raised voice near 0; the meter spans that range. */
const FLOOR_DB = -60;

/** Loudness of one block of samples (-1..1) as 0..1 on a decibel scale. */
export function levelFromSamples(samples: ArrayLike<number>): number {
  if (samples.length === 0) return 0;
  let sum = 0;
  for (let index = 0; index < samples.length; index += 1) sum += samples[index] * samples[index];
  const rms = Math.sqrt(sum / samples.length);
  if (rms === 0) return 0;
  const decibels = 20 * Math.log10(rms);
  return Math.min(1, Math.max(0, (decibels - FLOOR_DB) / -FLOOR_DB));
}
