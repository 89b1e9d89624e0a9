import { Clapperboard, FolderOpen, Plus, Trash2 } from "lucide-react";
import { revealLabel } from "../shell/platform";
import { recordingDateText, recordingSizeText } from "../shell/recordingTexts";
import { hostRevealRecording, type SavedRecording } from "../shell/recordings";
import { usePlatform } from "../shell/usePlatform";
import { chapterCountText } from "./libraryModel";

type RecordingPreviewCardProps = {
  recording: SavedRecording;
  onNewRecording: () => void;
  onDelete: (id: string) => void;
  onOpenInStudio: (id: string) => void;
};

/** The player of the shown recording, its facts and what can be done with it. */
export function RecordingPreviewCard({
  recording,
  onNewRecording,
  onDelete,
  onOpenInStudio,
}: RecordingPreviewCardProps) {
  const platform = usePlatform();
  const chapters = chapterCountText(recording.chapters.length);

  // A file moved away cannot be revealed; the user sees nothing happen, the console says why.
  const reveal = () => {
    hostRevealRecording(recording.filePath).catch((reason: unknown) =>
      console.error("Could not reveal the recording:", reason),
    );
  };

  return (
    <section className="recording-preview-card" aria-label={`Preview of ${recording.name}`}>
      <div className="recording-preview-player">
        {/* Keyed by id: a fresh element per recording never carries the previous position over. */}
        <video key={recording.id} src={recording.url} controls playsInline preload="metadata" />
      </div>
      <div className="recording-preview-info">
        <span className="recording-preview-label">Preview</span>
        <h2 className="recording-preview-name">{recording.name}</h2>
        <p className="recording-preview-facts">
          {recording.duration} · {recordingSizeText(recording)} · {recordingDateText(recording.date)}
        </p>
        {chapters && <p className="recording-preview-chapters">{chapters}</p>}
      </div>
      <div className="recording-preview-actions">
        <button type="button" className="library-button" onClick={reveal}>
          <FolderOpen size={16} aria-hidden="true" />
          {revealLabel(platform)}
        </button>
        <button
          type="button"
          className="library-button library-button--primary"
          onClick={() => onOpenInStudio(recording.id)}
        >
          <Clapperboard size={16} aria-hidden="true" />
          Open in Studio
        </button>
        <button type="button" className="library-button library-button--accent" onClick={onNewRecording}>
          <Plus size={16} aria-hidden="true" />
          New recording
        </button>
        <button
          type="button"
          className="library-button library-button--danger"
          onClick={() => onDelete(recording.id)}
        >
          <Trash2 size={16} aria-hidden="true" />
          Delete
        </button>
      </div>
    </section>
  );
}
