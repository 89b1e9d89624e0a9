import { BookOpen, Folder, Gauge, MonitorSmartphone, Palette, Shapes, ShieldCheck, Sun, Timer } from "lucide-react";
import { forwardRef } from "react";
import { openProductLink, PRODUCT_LINKS } from "../../ui/productLinks";
import { useOptionalMainTheme } from "../../ui/MainTheme";
import type { ThemeChoice } from "../../platform/theme";
import {
  BUBBLE_SHAPE_OPTIONS,
  BUBBLE_STYLE_OPTIONS,
  COUNTDOWN_OPTIONS,
  QUALITY_OPTIONS,
  type Option,
} from "../preferences/options";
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

const THEME_OPTIONS: readonly Option<ThemeChoice>[] = [
  { value: "light", label: "Light" },
  { value: "dark", label: "Dark" },
  { value: "system", label: "Match the desktop" },
];

/** Quality, countdown, theme, low light and the bubble's look, with where the files go. */
export const SettingsPopover = forwardRef<HTMLDivElement, SettingsPopoverProps>(function SettingsPopover(
  { preferences, mode, displayedFolder, onChange },
  ref,
) {
  const usesCamera = mode === "screen-webcam" || mode === "webcam-only";
  const mainTheme = useOptionalMainTheme();
  return (
    <div ref={ref} className="settings-popover" role="dialog" aria-label="Settings">
      <SelectField
        label="Quality"
        icon={<Gauge size={12} />}
        options={QUALITY_OPTIONS}
        value={preferences.quality}
        onChange={(quality) => onChange({ quality })}
      />
      <SelectField
        label="Countdown"
        icon={<Timer size={12} />}
        options={COUNTDOWN_OPTIONS}
        value={preferences.countdownSeconds}
        onChange={(countdownSeconds) => onChange({ countdownSeconds })}
      />
      {mainTheme && (
        <SelectField
          label="Theme"
          icon={<MonitorSmartphone size={12} />}
          options={THEME_OPTIONS}
          value={mainTheme.choice}
          onChange={mainTheme.setChoice}
        />
      )}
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
