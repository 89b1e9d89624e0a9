import { Trash2 } from "lucide-react";
import { recordingDateText, recordingSizeText } from "../shell/recordingTexts";
import type { SavedRecording } from "../shell/recordings";

type RecordingRowProps = {
  recording: SavedRecording;
  active: boolean;
  onSelect: (id: string) => void;
  onDelete: (id: string) => void;
};

/** One saved recording in the list: thumbnail, facts and a delete button that acts at once. */
export function RecordingRow({ recording, active, onSelect, onDelete }: RecordingRowProps) {
  return (
    <div className={`recording-row${active ? " recording-row--active" : ""}`} data-active={active}>
      <button
        type="button"
        className="recording-row-thumb"
        aria-label={`Preview ${recording.name}`}
        onClick={() => onSelect(recording.id)}
      >
        {/* Metadata only, and only for the rows in the page: a long list must not read whole files. */}
        <video src={recording.url} muted playsInline preload="metadata" tabIndex={-1} />
      </button>
      <button
        type="button"
        className="recording-row-text"
        aria-current={active ? "true" : undefined}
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
    </div>
  );
}
