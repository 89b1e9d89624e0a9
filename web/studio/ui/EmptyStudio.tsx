import { Circle, Film, Play } from "lucide-react";
import "./empty-studio.css";

type EmptyStudioProps = {
  onBackToLibrary: () => void;
  onRecord: () => void;
};

/** The Studio with no recording: where to find one, or how to make one. */
export function EmptyStudio({ onBackToLibrary, onRecord }: EmptyStudioProps) {
  return (
    <div className="studio-empty">
      <div className="studio-empty-frame">
        <span className="studio-empty-play" aria-hidden="true">
          <Play size={22} fill="currentColor" />
        </span>
        <h2 className="studio-empty-title">Add a video to get started</h2>
        <p className="studio-empty-body">
          Studio is ready — bring in a recording from your library or record something new.
        </p>
        <div className="studio-empty-actions">
          <button type="button" className="studio-empty-button studio-empty-button--primary" onClick={onBackToLibrary}>
            <Film size={15} aria-hidden="true" />
            Open library
          </button>
          <button type="button" className="studio-empty-button" onClick={onRecord}>
            <Circle size={10} fill="currentColor" aria-hidden="true" />
            Record video
          </button>
        </div>
      </div>
    </div>
  );
}
