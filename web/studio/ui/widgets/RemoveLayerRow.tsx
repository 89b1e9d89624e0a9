import { Trash2 } from "lucide-react";
import { studioText } from "../text/studioText";
import "./widgets.css";

interface RemoveLayerRowProps {
  readonly title: string;
  readonly detail: string;
  readonly onRemove: () => void;
  readonly disabled?: boolean;
}

export function RemoveLayerRow({ title, detail, onRemove, disabled = false }: RemoveLayerRowProps) {
  return (
    <div className="studio-remove-row">
      <div className="studio-remove-row-text">
        <span className="studio-remove-row-title">{title}</span>
        <span className="studio-remove-row-detail">{detail}</span>
      </div>
      <button
        type="button"
        className="studio-icon-button studio-icon-button--danger"
        aria-label={studioText("studioRemoveLayer")}
        title={studioText("studioRemoveLayer")}
        disabled={disabled}
        onClick={onRemove}
      >
        <Trash2 size={15} aria-hidden="true" />
      </button>
    </div>
  );
}
