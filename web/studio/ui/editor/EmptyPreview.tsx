import { Circle, Film, Play } from "lucide-react";
import { studioText } from "../text/studioText";
import { PreviewFrame } from "../common/PreviewFrame";
import "../../../ui/button.css";

interface EmptyPreviewProps {
  readonly onOpenLibrary: () => void;
  readonly onRecord: () => void;
}

/** The preview with nothing to edit: where to find a recording, or how to make one. */
export function EmptyPreview({ onOpenLibrary, onRecord }: EmptyPreviewProps) {
  return (
    <PreviewFrame aspectRatio="16:9">
      <div className="studio-empty-preview">
        <span className="studio-empty-preview-play" aria-hidden="true">
          <Play size={22} fill="currentColor" />
        </span>
        <h2 className="studio-empty-preview-title">{studioText("studioEmptyPreviewTitle")}</h2>
        <p className="studio-empty-preview-body">{studioText("studioEmptyPreviewBody")}</p>
        <div className="studio-empty-preview-actions">
          <button type="button" className="ui-button ui-button--primary" onClick={onOpenLibrary}>
            <Film size={15} aria-hidden="true" />
            {studioText("studioEmptyOpenLibrary")}
          </button>
          <button type="button" className="ui-button" onClick={onRecord}>
            <Circle size={10} fill="currentColor" aria-hidden="true" />
            {studioText("studioEmptyRecord")}
          </button>
        </div>
      </div>
    </PreviewFrame>
  );
}
