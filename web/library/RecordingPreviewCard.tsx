import { Clapperboard, FolderOpen, Plus, Trash2 } from "lucide-react";
import { revealLabel } from "../platform/platform";
import { useRef, useState } from "react";
import { recordingDateText, recordingDurationText, recordingSizeText } from "../recordings/recordingTexts";
import { hostRevealRecording } from "../recordings/recordings";
import type { SavedRecording } from "../recordings/types";
import { usePlatform } from "../platform/usePlatform";
import { ChapterStrip } from "./ChapterStrip";
import { chapterCountText } from "./libraryModel";
import { RecordingNameEditor } from "./RecordingNameEditor";
import "../ui/button.css";

type RecordingPreviewCardProps = {
  recording: SavedRecording;
  onNewRecording: () => void;
  onDelete: (id: string) => void;
  onOpenInStudio: (id: string) => void;
  onRename?: (name: string) => void;
};

/** The player of the shown recording, its facts and what can be done with it. */
export function RecordingPreviewCard({
  recording,
  onNewRecording,
  onDelete,
  onOpenInStudio,
  onRename,
}: RecordingPreviewCardProps) {
  const platform = usePlatform();
  const chapters = chapterCountText(recording.chapters.length);
  const player = useRef<HTMLVideoElement>(null);
  // The file's own length, read with its metadata; kept per recording shown.
  const [media, setMedia] = useState<{ id: string; seconds: number } | null>(null);
  const mediaSeconds = media?.id === recording.id ? media.seconds : null;
  const seek = (seconds: number) => {
    if (!player.current) return;
    player.current.currentTime = seconds;
    void player.current.play().catch(() => undefined);
  };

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
        <video
          key={recording.id}
          ref={player}
          src={recording.url}
          controls
          playsInline
          preload="metadata"
          onLoadedMetadata={(event) => setMedia({ id: recording.id, seconds: event.currentTarget.duration })}
        />
      </div>
      <div className="recording-preview-info">
        <span className="recording-preview-label">Preview</span>
        <RecordingNameEditor key={recording.id} name={recording.name} onRename={onRename} />
        <p className="recording-preview-facts">
          {recordingDurationText(recording.duration, mediaSeconds)} · {recordingSizeText(recording)} ·{" "}
          {recordingDateText(recording.date)}
        </p>
        {chapters && <p className="recording-preview-chapters">{chapters}</p>}
        <ChapterStrip chapters={recording.chapters} durationSeconds={mediaSeconds} onSeek={seek} />
      </div>
      <div className="recording-preview-actions">
        <button type="button" className="ui-button" onClick={reveal}>
          <FolderOpen size={16} aria-hidden="true" />
          {revealLabel(platform)}
        </button>
        <button type="button" className="ui-button ui-button--primary" onClick={() => onOpenInStudio(recording.id)}>
          <Clapperboard size={16} aria-hidden="true" />
          Open in Studio
        </button>
        <button type="button" className="ui-button ui-button--accent" onClick={onNewRecording}>
          <Plus size={16} aria-hidden="true" />
          New recording
        </button>
        <button type="button" className="ui-button ui-button--danger" onClick={() => onDelete(recording.id)}>
          <Trash2 size={16} aria-hidden="true" />
          Delete
        </button>
      </div>
    </section>
  );
}
