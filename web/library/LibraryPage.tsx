import type { SavedRecording } from "../shell/recordings";
import { LibraryEmptyState } from "./LibraryEmptyState";
import { savedLocallyText, savedOnComputerText, shownRecording } from "./libraryModel";
import { RecordingList } from "./RecordingList";
import { RecordingPreviewCard } from "./RecordingPreviewCard";
import "./library.css";

export type LibraryPageProps = {
  recordings: readonly SavedRecording[];
  selectedId: string | null;
  onSelect: (id: string) => void;
  onDelete: (id: string) => void;
  onNewRecording: () => void;
  onOpenInStudio: (id: string) => void;
};

/**
 * The "recordings" screen. It keeps no state: the list is the controller's and
 * the selection the shell's, so both survive the screen being left.
 */
export function LibraryPage({
  recordings,
  selectedId,
  onSelect,
  onDelete,
  onNewRecording,
  onOpenInStudio,
}: LibraryPageProps) {
  const shown = shownRecording(recordings, selectedId);
  if (!shown) return <LibraryEmptyState onNewRecording={onNewRecording} />;

  return (
    <div className="library-page">
      <p className="library-summary">{savedOnComputerText(recordings.length)}</p>
      <div className="library-grid">
        <section className="library-list-card" aria-labelledby="library-list-title">
          <header className="library-list-header">
            <h2 id="library-list-title" className="library-list-title">
              Library
            </h2>
            <span className="library-list-count">{savedLocallyText(recordings.length)}</span>
          </header>
          <RecordingList recordings={recordings} activeId={shown.id} onSelect={onSelect} onDelete={onDelete} />
        </section>
        <div className="library-player-area">
          <RecordingPreviewCard
            recording={shown}
            onNewRecording={onNewRecording}
            onDelete={onDelete}
            onOpenInStudio={onOpenInStudio}
          />
        </div>
      </div>
    </div>
  );
}
