import type { ChapterEntry } from "../recordings/types";

type ChapterStripProps = {
  chapters: readonly ChapterEntry[];
  /** The file's length; markers wait for it. */
  durationSeconds: number | null;
  onSeek: (seconds: number) => void;
};

/** Where the chapters fall on the recording, as marks along a bar, and a list that jumps to each. */
export function ChapterStrip({ chapters, durationSeconds, onSeek }: ChapterStripProps) {
  if (chapters.length === 0) return null;
  const known = durationSeconds !== null && Number.isFinite(durationSeconds) && durationSeconds > 0;
  return (
    <div className="chapter-strip">
      {known && (
        <div className="chapter-strip-bar" aria-hidden="true">
          {chapters.map((chapter) => (
            <span
              key={chapter.id}
              className="chapter-strip-mark"
              title={chapter.label}
              style={{ left: `${Math.min(100, (chapter.time / 1000 / durationSeconds) * 100)}%` }}
            />
          ))}
        </div>
      )}
      <ol className="chapter-list" aria-label="Chapters">
        {chapters.map((chapter) => (
          <li key={chapter.id}>
            <button type="button" className="chapter-list-item" onClick={() => onSeek(chapter.time / 1000)}>
              <span className="chapter-list-time">{chapter.timestamp}</span>
              <span className="chapter-list-label">{chapter.label}</span>
            </button>
          </li>
        ))}
      </ol>
    </div>
  );
}
