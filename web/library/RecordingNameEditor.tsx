import { Pencil } from "lucide-react";
import { useState } from "react";

type RecordingNameEditorProps = { name: string; onRename?: (name: string) => void };

/** The shown recording's name, which the user can change in place. */
export function RecordingNameEditor({ name, onRename }: RecordingNameEditorProps) {
  const [draft, setDraft] = useState<string | null>(null);

  if (draft === null || !onRename) {
    return (
      <div className="recording-preview-title">
        <h2 className="recording-preview-name">{name}</h2>
        {onRename && (
          <button
            type="button"
            className="recording-preview-rename"
            aria-label={`Rename ${name}`}
            title="Rename"
            onClick={() => setDraft(name)}
          >
            <Pencil size={13} aria-hidden="true" />
          </button>
        )}
      </div>
    );
  }

  const finish = () => {
    const chosen = draft.trim();
    setDraft(null);
    if (chosen && chosen !== name) onRename(chosen);
  };
  return (
    <input
      className="recording-preview-name-input"
      aria-label="Recording name"
      value={draft}
      autoFocus
      onChange={(event) => setDraft(event.target.value)}
      onBlur={finish}
      onKeyDown={(event) => {
        if (event.key === "Enter") finish();
        if (event.key === "Escape") setDraft(null);
      }}
    />
  );
}
