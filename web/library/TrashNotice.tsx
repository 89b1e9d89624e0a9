import type { TrashedNotice } from "./useLibraryActions";

type TrashNoticeProps = { trashed: TrashedNotice | null; problem: string | null; onUndo: () => void };

/** "Moved to Trash" with its Undo for a few seconds after a delete; a failed action's text otherwise. */
export function TrashNotice({ trashed, problem, onUndo }: TrashNoticeProps) {
  if (problem) {
    return (
      <div className="library-notice library-notice--problem" role="alert">
        {problem}
      </div>
    );
  }
  if (!trashed) return null;
  return (
    <div className="library-notice" role="status">
      <span className="library-notice-text">Moved to Trash{trashed.name ? `: ${trashed.name}` : ""}</span>
      <button type="button" className="library-notice-undo" onClick={onUndo}>
        Undo
      </button>
    </div>
  );
}
