import { SlidersHorizontal } from "lucide-react";
import type { AspectRatio } from "../../model/types";
import { studioText } from "../text/studioText";
import { frameSizeText } from "./frameSize";

interface ProjectBarProps {
  readonly name: string;
  readonly aspectRatio: AspectRatio;
  /** Given on narrow windows, where the inspector is a sheet this button opens. */
  readonly onProperties?: () => void;
  readonly propertiesOpen: boolean;
}

/** The line above the preview: what is open and the frame it renders to. */
export function ProjectBar({ name, aspectRatio, onProperties, propertiesOpen }: ProjectBarProps) {
  return (
    <div className="studio-project-bar">
      <h2 className="studio-project-name">{name}</h2>
      <span className="studio-project-format">{frameSizeText(aspectRatio)}</span>
      {onProperties && (
        <button type="button" className="studio-editor-toggle" aria-pressed={propertiesOpen} onClick={onProperties}>
          <SlidersHorizontal size={14} aria-hidden="true" />
          {studioText("studioProperties")}
        </button>
      )}
    </div>
  );
}
