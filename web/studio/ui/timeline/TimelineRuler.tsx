import type { Chapter } from "../../model/types";
import { axisFraction, rulerLabels } from "./timelineGeometry";

interface TimelineRulerProps {
  readonly empty: boolean;
  readonly sourceDuration: number;
  readonly sourceTime: number;
  readonly chapters: readonly Chapter[];
  readonly onSeek: (t: number) => void;
}

function percent(fraction: number): string {
  return `${fraction * 100}%`;
}

/** Times along the axis, the chapter marks and the playhead's cap. Pressing it seeks. */
export function TimelineRuler({ empty, sourceDuration, sourceTime, chapters, onSeek }: TimelineRulerProps) {
  const labels = rulerLabels(sourceDuration);
  return (
    <div className="studio-timeline-ruler">
      <span className="studio-timeline-row-label" aria-hidden="true" />
      <div className="studio-timeline-ruler-axis">
        {labels.map((label) => (
          <span
            key={label.text}
            className="studio-timeline-ruler-label"
            data-edge={label.fraction === 0 ? "start" : label.fraction === 1 ? "end" : undefined}
            style={{ left: percent(label.fraction) }}
          >
            {label.text}
          </span>
        ))}
        {sourceDuration > 0 &&
          chapters.map((chapter) => (
            <button
              key={chapter.id}
              type="button"
              className="studio-timeline-chapter"
              data-chapter-marker=""
              title={chapter.label}
              aria-label={chapter.label}
              style={{ left: percent(axisFraction(chapter.time, sourceDuration)) }}
              onClick={() => onSeek(chapter.time)}
            />
          ))}
        {!empty && (
          <span
            className="studio-timeline-playhead-cap"
            aria-hidden="true"
            style={{ left: percent(axisFraction(sourceTime, sourceDuration)) }}
          />
        )}
      </div>
    </div>
  );
}
