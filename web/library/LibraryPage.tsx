// Feature library: the list of saved recordings, their preview, renaming and
// deleting. It may import platform/, recordings/ and ui/, never another
// feature or app/.
import type { SavedRecording } from "../recordings/types";
import { ConfirmDeleteDialog } from "./ConfirmDeleteDialog";
import { LibraryEmptyState } from "./LibraryEmptyState";
import { savedLocallyText, savedOnComputerText, shownRecording } from "./libraryModel";
import { RecordingList } from "./RecordingList";
import { RecordingPreviewCard } from "./RecordingPreviewCard";
import { TrashNotice } from "./TrashNotice";
import type { LibraryActions } from "./useLibraryActions";
import "./library.css";

export type LibraryPageProps = {
  recordings: readonly SavedRecording[];
  selectedId: string | null;
  onSelect: (id: string) => void;
  onDelete: (id: string) => void;
  onNewRecording: () => void;
  onOpenInStudio: (id: string) => void;
  /** Undo, delete for good and rename; without them the page only lists and deletes. */
  actions?: Pick<
    LibraryActions,
    "trashed" | "problem" | "undo" | "confirming" | "deleteForGood" | "cancelDeleteForGood" | "rename"
  >;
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
  actions,
}: LibraryPageProps) {
  const shown = shownRecording(recordings, selectedId);
  const overlays = actions && (
    <>
      <TrashNotice trashed={actions.trashed} problem={actions.problem} onUndo={() => void actions.undo()} />
      {actions.confirming && (
        <ConfirmDeleteDialog
          recording={actions.confirming}
          onConfirm={() => void actions.deleteForGood()}
          onCancel={actions.cancelDeleteForGood}
        />
      )}
    </>
  );
  if (!shown) {
    return (
      <>
        <LibraryEmptyState onNewRecording={onNewRecording} />
        {overlays}
      </>
    );
  }

  return (
    <div className="library-page">
      {overlays}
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
            onRename={actions ? (name) => void actions.rename(shown.id, name) : undefined}
          />
        </div>
      </div>
    </div>
  );
}
