import { Trash2 } from "lucide-react";
import { recordingDateText, recordingSizeText } from "../shell/recordingTexts";
import type { SavedRecording } from "../shell/recordings";

type RecordingListProps = {
  recordings: readonly SavedRecording[];
  activeId: string | null;
  onSelect: (id: string) => void;
  onDelete: (id: string) => void;
};

/** One row per saved recording: thumbnail, facts and a delete button that acts at once. */
export function RecordingList({ recordings, activeId, onSelect, onDelete }: RecordingListProps) {
  return (
    <ul className="recording-list">
      {recordings.map((recording) => (
        <li
          key={recording.id}
          className={`recording-row${recording.id === activeId ? " recording-row--active" : ""}`}
          data-active={recording.id === activeId}
        >
          <button
            type="button"
            className="recording-row-thumb"
            aria-label={`Preview ${recording.name}`}
            onClick={() => onSelect(recording.id)}
          >
            {/* Metadata only: a long list must not read whole files to draw its thumbnails. */}
            <video src={recording.url} muted playsInline preload="metadata" tabIndex={-1} />
          </button>
          <button
            type="button"
            className="recording-row-text"
            aria-current={recording.id === activeId ? "true" : undefined}
            onClick={() => onSelect(recording.id)}
          >
            <span className="recording-row-name">{recording.name}</span>
            <span className="recording-row-facts">
              {recording.duration} · {recordingSizeText(recording)}
            </span>
            <span className="recording-row-date">{recordingDateText(recording.date)}</span>
          </button>
          <button
            type="button"
            className="recording-row-delete"
            aria-label={`Delete ${recording.name}`}
            title="Delete"
            onClick={() => onDelete(recording.id)}
          >
            <Trash2 size={14} aria-hidden="true" />
          </button>
        </li>
      ))}
    </ul>
  );
}
