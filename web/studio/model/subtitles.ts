// Reads SubRip (.srt) and WebVTT (.vtt) text into cues. Both formats are a
// series of blank-line separated blocks with a "start --> end" timing line;
// SubRip writes a decimal comma, WebVTT a point and optional cue settings.
import type { SubtitleCue } from "./types";

const MIN_CUE_LENGTH = 0.25;

/** "HH:MM:SS.mmm", "MM:SS.mmm" or plain seconds; NaN when unreadable. */
function parseCueTime(text: string): number {
  const parts = text.trim().replace(",", ".").split(":");
  if (parts.some((part) => part.trim() === "")) return Number.NaN;
  const numbers = parts.map(Number);
  if (numbers.length === 3) return numbers[0] * 3600 + numbers[1] * 60 + numbers[2];
  if (numbers.length === 2) return numbers[0] * 60 + numbers[1];
  if (numbers.length === 1) return numbers[0];
  return Number.NaN;
}

function parseBlock(block: string): SubtitleCue | null {
  const lines = block
    .split(/\r?\n/)
    .map((line) => line.trim())
    .filter((line) => line !== "");
  const timingIndex = lines.findIndex((line) => line.includes("-->"));
  if (timingIndex < 0) return null;
  const timing = lines[timingIndex];
  const arrow = timing.indexOf("-->");
  const start = parseCueTime(timing.slice(0, arrow));
  // Cue settings ("align:start position:10%") may follow the end time.
  const end = parseCueTime(
    timing
      .slice(arrow + 3)
      .trim()
      .split(/\s+/)[0],
  );
  const content = lines
    .slice(timingIndex + 1)
    .join("\n")
    .trim();
  if (!Number.isFinite(start) || !Number.isFinite(end) || content === "") return null;
  return { start, end: Math.max(end, start + MIN_CUE_LENGTH), content };
}

export function parseSubtitles(text: string): SubtitleCue[] {
  const body = text.replace(/^\uFEFF/, "").replace(/^WEBVTT[^\r\n]*[\r\n]*/i, "");
  return body
    .split(/\r?\n\s*\r?\n/)
    .map(parseBlock)
    .filter((cue): cue is SubtitleCue => cue !== null);
}
