import { FolderOpen } from "lucide-react";
import { revealLabel } from "./platform";
import { hostRevealRecording, type SavedRecording } from "./recordings";
import { usePlatform } from "./usePlatform";

export function SpineRecordingPreview({ recording }: { recording: SavedRecording }) {
  const platform = usePlatform();
  const reveal = () => {
    hostRevealRecording(recording.filePath).catch((reason: unknown) =>
      console.error("Could not reveal the recording:", reason),
    );
  };
  return (
    <section className="spine-preview" aria-label={recording.name}>
      <video
        key={recording.id}
        className="spine-preview-video"
        src={recording.url}
        controls
        preload="metadata"
      />
      <div className="spine-preview-bar">
        <h2 className="spine-preview-title">{recording.name}</h2>
        <button type="button" className="spine-button" onClick={reveal}>
          <FolderOpen size={16} aria-hidden="true" />
          {revealLabel(platform)}
        </button>
      </div>
    </section>
  );
}
