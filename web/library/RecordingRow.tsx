import { Trash2 } from "lucide-react";
import { useState } from "react";
import {
  recordingDateText,
  recordingDurationText,
  recordingShortDateText,
  recordingSizeText,
} from "../recordings/recordingTexts";
import type { SavedRecording } from "../recordings/types";

type RecordingRowProps = {
  recording: SavedRecording;
  active: boolean;
  onSelect: (id: string) => void;
  onDelete: (id: string) => void;
};

/** One saved recording in the list: thumbnail, facts and a delete button that moves it to the Trash. */
export function RecordingRow({ recording, active, onSelect, onDelete }: RecordingRowProps) {
  // The thumbnail reads the file's length with its metadata, so the row
  // shows the same length as the player.
  const [mediaSeconds, setMediaSeconds] = useState<number | null>(null);
  return (
    <div className={`recording-row${active ? " recording-row--active" : ""}`} data-active={active}>
      <button
        type="button"
        className="recording-row-thumb"
        aria-label={`Preview ${recording.name}`}
        onClick={() => onSelect(recording.id)}
      >
        {/* Metadata only, and only for the rows in the page: a long list must not read whole files. */}
        <video
          src={recording.url}
          muted
          playsInline
          preload="metadata"
          tabIndex={-1}
          onLoadedMetadata={(event) => setMediaSeconds(event.currentTarget.duration)}
        />
      </button>
      <button
        type="button"
        className="recording-row-text"
        aria-current={active ? "true" : undefined}
        onClick={() => onSelect(recording.id)}
      >
        <span className="recording-row-name">{recording.name}</span>
        <span className="recording-row-facts">
          {recordingDurationText(recording.duration, mediaSeconds)} · {recordingSizeText(recording)}
        </span>
        <span className="recording-row-date" title={recordingDateText(recording.date)}>
          {recordingShortDateText(recording.date)}
        </span>
      </button>
      <button
        type="button"
        className="recording-row-delete"
        aria-label={`Delete ${recording.name}`}
        title="Move to Trash"
        onClick={() => onDelete(recording.id)}
      >
        <Trash2 size={14} aria-hidden="true" />
      </button>
    </div>
  );
}
