import { Film, Plus } from "lucide-react";
import "../ui/button.css";

/** The library with no recordings: says where they will appear and leads to the recorder. */
export function LibraryEmptyState({ onNewRecording }: { onNewRecording: () => void }) {
  return (
    <div className="home-recorder-page recordings-empty">
      <div className="recordings-empty-glow" aria-hidden="true" />
      <div className="recordings-empty-card">
        <span className="recordings-empty-icon" aria-hidden="true">
          <Film size={22} />
        </span>
        <h2 className="recordings-empty-title">No recordings yet</h2>
        <p className="recordings-empty-text">
          Finished captures appear here as files on this computer. They do not sync to the web recorder or another
          device.
        </p>
        <button type="button" className="ui-button ui-button--primary" onClick={onNewRecording}>
          <Plus size={16} aria-hidden="true" />
          Start Recording
        </button>
      </div>
    </div>
  );
}
