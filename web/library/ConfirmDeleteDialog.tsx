import { useEffect, useId, useRef } from "react";
import type { TrashedNotice } from "./useLibraryActions";
import "../ui/button.css";

type ConfirmDeleteDialogProps = { recording: TrashedNotice; onConfirm: () => void; onCancel: () => void };

/** Asked only when no Trash can take the file: deleting it then cannot be undone. */
export function ConfirmDeleteDialog({ recording, onConfirm, onCancel }: ConfirmDeleteDialogProps) {
  const titleId = useId();
  const keep = useRef<HTMLButtonElement>(null);
  const latestCancel = useRef(onCancel);
  latestCancel.current = onCancel;

  // The safe answer has the focus; Escape keeps the recording.
  useEffect(() => {
    keep.current?.focus();
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") latestCancel.current();
    };
    document.addEventListener("keydown", onKey);
    return () => document.removeEventListener("keydown", onKey);
  }, []);

  return (
    <div className="library-confirm-backdrop">
      <div className="library-confirm" role="alertdialog" aria-modal="true" aria-labelledby={titleId}>
        <h2 id={titleId} className="library-confirm-title">
          Delete for good?
        </h2>
        <p className="library-confirm-text">
          {recording.name || "This recording"} cannot be moved to the Trash. Deleting it removes the file from this
          computer, and this cannot be undone.
        </p>
        <div className="library-confirm-actions">
          <button ref={keep} type="button" className="ui-button" onClick={onCancel}>
            Keep it
          </button>
          <button type="button" className="ui-button ui-button--danger" onClick={onConfirm}>
            Delete for good
          </button>
        </div>
      </div>
    </div>
  );
}
