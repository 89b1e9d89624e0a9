import { ArrowLeft } from "lucide-react";
import { studioText } from "../text/studioText";
import "../../../ui/button.css";

/** Shown for a selected recording the library no longer lists. */
export function MissingRecordingView({ onBackToLibrary }: { onBackToLibrary: () => void }) {
  return (
    <div className="studio-message">
      <h2 className="studio-message-title">{studioText("studioRecordingMissing")}</h2>
      <p className="studio-message-body">{studioText("studioRecordingMissingBody")}</p>
      <button type="button" className="ui-button ui-button--primary" onClick={onBackToLibrary}>
        <ArrowLeft size={15} aria-hidden="true" />
        {studioText("studioBackToLibrary")}
      </button>
    </div>
  );
}
