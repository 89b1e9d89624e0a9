import type { SavedRecording } from "./recordings";
import { recordingDateText, recordingSizeText } from "./recordingTexts";

type Props = {
  recordings: SavedRecording[];
  selectedId: string;
  onSelect: (id: string) => void;
};

export function SpineRecordingList({ recordings, selectedId, onSelect }: Props) {
  return (
    <ul className="spine-recording-list" aria-label="Recordings">
      {recordings.map((recording) => (
        <li key={recording.id}>
          <button
            type="button"
            className="spine-recording-row"
            aria-current={recording.id === selectedId ? "true" : undefined}
            onClick={() => onSelect(recording.id)}
          >
            <span className="spine-recording-name">{recording.name}</span>
            <span className="spine-recording-facts">
              <span>{recording.duration}</span>
              <span>{recordingSizeText(recording)}</span>
              <span>{recordingDateText(recording.date)}</span>
            </span>
          </button>
        </li>
      ))}
    </ul>
  );
}
