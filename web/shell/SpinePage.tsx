// What the main window shows until the full application arrives: the header
// with the theme switch and the recordings already in the default save folder.
import { useState } from "react";
import { Video } from "lucide-react";
import { useMainTheme } from "./MainTheme";
import type { SavedRecording } from "./recordings";
import { SpineRecordingList } from "./SpineRecordingList";
import { SpineRecordingPreview } from "./SpineRecordingPreview";
import { ThemeToggle } from "./ThemeToggle";
import { useSpineRecordings, type SpineRecordings } from "./useSpineRecordings";

export function SpinePage() {
  const { theme } = useMainTheme();
  return (
    <div className="spine-page" data-theme={theme}>
      <header className="spine-header">
        <span className="spine-brand">
          <Video className="spine-brand-icon" size={20} aria-hidden="true" />
          <span className="spine-brand-name">Kavio</span>
        </span>
        <ThemeToggle />
      </header>
      <main className="spine-main">
        <SpineContent recordings={useSpineRecordings()} />
      </main>
    </div>
  );
}

function SpineContent({ recordings }: { recordings: SpineRecordings }) {
  switch (recordings.status) {
    case "browser":
      return <p className="spine-note">Recordings appear here when Kavio runs as the desktop app.</p>;
    case "loading":
      return (
        <p className="spine-note" role="status">
          Loading recordings…
        </p>
      );
    case "failed":
      return (
        <p className="spine-note spine-note--error" role="alert">
          Could not load the recordings: {recordings.error}
        </p>
      );
    case "loaded":
      if (recordings.recordings.length === 0) {
        return <p className="spine-note">No recordings in {recordings.folder} yet.</p>;
      }
      return <SpineLibrary recordings={recordings.recordings} />;
  }
}

function SpineLibrary({ recordings }: { recordings: SavedRecording[] }) {
  const [selectedId, setSelectedId] = useState(recordings[0].id);
  const selected = recordings.find((recording) => recording.id === selectedId) ?? recordings[0];
  return (
    <div className="spine-library">
      <SpineRecordingPreview recording={selected} />
      <SpineRecordingList recordings={recordings} selectedId={selected.id} onSelect={setSelectedId} />
    </div>
  );
}
