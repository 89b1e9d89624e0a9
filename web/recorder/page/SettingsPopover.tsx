import { BookOpen, Folder, Gauge, Palette, Shapes, ShieldCheck, Sun } from "lucide-react";
import { forwardRef } from "react";
import { openProductLink, PRODUCT_LINKS } from "../../shell/main/productLinks";
import { BUBBLE_SHAPE_OPTIONS, BUBBLE_STYLE_OPTIONS, QUALITY_OPTIONS } from "../preferences/options";
import type { RecordingMode, RecordingPreferences } from "../preferences/preferences";
import { BubblePositionGrid } from "./BubblePositionGrid";
import { openSaveFolder } from "./openSaveFolder";
import { SelectField } from "./SelectField";
import "./settings-popover.css";

type SettingsPopoverProps = {
  preferences: RecordingPreferences;
  mode: RecordingMode;
  displayedFolder: string;
  onChange: (fields: Partial<RecordingPreferences>) => void;
};

/** Quality, low light and the bubble's look, with where the files go. */
export const SettingsPopover = forwardRef<HTMLDivElement, SettingsPopoverProps>(function SettingsPopover(
  { preferences, mode, displayedFolder, onChange },
  ref,
) {
  const usesCamera = mode === "screen-webcam" || mode === "webcam-only";
  return (
    <div ref={ref} className="settings-popover" role="dialog" aria-label="Settings">
      <SelectField
        label="Quality"
        icon={<Gauge size={12} />}
        options={QUALITY_OPTIONS}
        value={preferences.quality}
        onChange={(quality) => onChange({ quality })}
      />
      {usesCamera && (
        <button
          type="button"
          className="settings-chip"
          aria-pressed={preferences.lowLight}
          onClick={() => onChange({ lowLight: !preferences.lowLight })}
        >
          <Sun size={14} aria-hidden="true" />
          Low light
        </button>
      )}
      {mode === "screen-webcam" && (
        <>
          <span className="settings-label">Bubble position</span>
          <BubblePositionGrid
            position={preferences.bubblePosition}
            onChoose={(bubblePosition) => onChange({ bubblePosition })}
          />
          <SelectField
            label="Bubble style"
            icon={<Palette size={12} />}
            options={BUBBLE_STYLE_OPTIONS}
            value={preferences.bubbleStyle}
            onChange={(bubbleStyle) => onChange({ bubbleStyle })}
          />
          <SelectField
            label="Bubble shape"
            icon={<Shapes size={12} />}
            options={BUBBLE_SHAPE_OPTIONS}
            value={preferences.bubbleShape}
            onChange={(bubbleShape) => onChange({ bubbleShape })}
          />
        </>
      )}
      <hr className="settings-divider" />
      <p className="settings-privacy">
        <ShieldCheck size={14} aria-hidden="true" />
        Files stay in the folder on this computer.
      </p>
      {displayedFolder && (
        <button
          type="button"
          className="settings-folder"
          title={displayedFolder}
          onClick={() => openSaveFolder(displayedFolder)}
        >
          <Folder size={14} aria-hidden="true" />
          <span className="settings-folder-path">{displayedFolder}</span>
        </button>
      )}
      <button type="button" className="settings-docs" onClick={() => openProductLink(PRODUCT_LINKS.docs)}>
        <BookOpen size={14} aria-hidden="true" />
        Docs on {PRODUCT_LINKS.siteName}
      </button>
    </div>
  );
});
