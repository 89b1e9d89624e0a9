// The Studio's clock texts: MM:SS below an hour, H:MM:SS (hours unpadded) above.

function twoDigits(value: number): string {
  return String(value).padStart(2, "0");
}

export function formatClock(seconds: number): string {
  // A duration that is not known yet (NaN, Infinity) reads as zero rather than "NaN:NaN".
  const whole = Number.isFinite(seconds) ? Math.floor(Math.max(0, seconds)) : 0;
  const hours = Math.floor(whole / 3600);
  const minutes = Math.floor((whole % 3600) / 60);
  const rest = whole % 60;
  const minutesAndSeconds = `${twoDigits(minutes)}:${twoDigits(rest)}`;
  return hours > 0 ? `${hours}:${minutesAndSeconds}` : minutesAndSeconds;
}

const WHOLE_NUMBER = /^\s*\d+\s*$/;

/** "MM:SS" or "H:MM:SS" to seconds; null for any other text. */
export function parseClock(text: string): number | null {
  const parts = text.split(":");
  if (!parts.every((part) => WHOLE_NUMBER.test(part))) return null;
  const numbers = parts.map((part) => Number.parseInt(part, 10));
  if (numbers.length === 2) return numbers[0] * 60 + numbers[1];
  if (numbers.length === 3) return numbers[0] * 3600 + numbers[1] * 60 + numbers[2];
  return null;
}
