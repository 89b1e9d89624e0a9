import { Maximize, Minimize, Pause, Play, ScanLine } from "lucide-react";
import { formatClock } from "../../model/clock";
import type { AspectRatio } from "../../model/types";
import { studioText } from "../text/studioText";
import { ChoiceList, type ChoiceOption } from "../widgets/ChoiceList";

const SKIP_SECONDS = 5;

const ASPECT_OPTIONS: readonly ChoiceOption<AspectRatio>[] = [
  { value: "16:9", label: studioText("studioAspect_16_9"), shortLabel: "16:9" },
  { value: "9:16", label: studioText("studioAspect_9_16"), shortLabel: "9:16" },
  { value: "1:1", label: studioText("studioAspect_1_1"), shortLabel: "1:1" },
];

interface PlaybackBarProps {
  readonly editedTime: number;
  readonly editedDuration: number;
  /** D, what the clock and the skips fall back to while the edit has no length. */
  readonly sourceDuration: number;
  readonly isPlaying: boolean;
  /** Seeks in edited time; playback carries on if it was playing. */
  readonly onSeek: (editedTime: number) => void;
  readonly onTogglePlay: () => void;
  readonly aspectRatio: AspectRatio;
  readonly onAspectRatio: (aspectRatio: AspectRatio) => void;
  readonly safeZones: boolean;
  readonly onToggleSafeZones: () => void;
  readonly isFullscreen: boolean;
  readonly onToggleFullscreen: () => void;
}

/** Under the preview: the seek slider, the clock, the transport and the frame choices. */
export function PlaybackBar({
  editedTime,
  editedDuration,
  sourceDuration,
  isPlaying,
  onSeek,
  onTogglePlay,
  aspectRatio,
  onAspectRatio,
  safeZones,
  onToggleSafeZones,
  isFullscreen,
  onToggleFullscreen,
}: PlaybackBarProps) {
  const length = editedDuration > 0 ? editedDuration : sourceDuration;
  const skip = (seconds: number) => onSeek(Math.min(Math.max(editedTime + seconds, 0), length));
  const vertical = aspectRatio === "9:16";
  const playLabel = studioText(isPlaying ? "studioPause" : "studioPlay");

  return (
    <div className="studio-playback">
      <input
        type="range"
        className="studio-seek"
        aria-label={studioText("studioSeekPlayback")}
        min={0}
        max={editedDuration}
        step={0.01}
        value={Math.min(editedTime, editedDuration)}
        onChange={(event) => onSeek(Number(event.currentTarget.value))}
      />
      <div className="studio-playback-bar">
        <span className="studio-playback-time">
          {formatClock(editedTime)} / {formatClock(length)}
        </span>
        <div className="studio-transport">
          <button
            type="button"
            className="studio-editor-icon-button"
            aria-label={studioText("studioSkipBack")}
            onClick={() => skip(-SKIP_SECONDS)}
          >
            <span aria-hidden="true">◀</span>
          </button>
          <button
            type="button"
            className="studio-editor-icon-button studio-play-button"
            aria-label={playLabel}
            onClick={onTogglePlay}
          >
            {isPlaying ? <Pause size={16} aria-hidden="true" /> : <Play size={16} aria-hidden="true" />}
          </button>
          <button
            type="button"
            className="studio-editor-icon-button"
            aria-label={studioText("studioSkipForward")}
            onClick={() => skip(SKIP_SECONDS)}
          >
            <span aria-hidden="true">▶</span>
          </button>
        </div>
        <div className="studio-playback-choices">
          <ChoiceList
            label={studioText("studioAspectRatio")}
            options={ASPECT_OPTIONS}
            value={aspectRatio}
            onChoose={onAspectRatio}
            size="sm"
          />
          {vertical && (
            <button
              type="button"
              className="studio-editor-toggle"
              aria-pressed={safeZones}
              title={studioText("studioSafeZonesHint")}
              onClick={onToggleSafeZones}
            >
              <ScanLine size={14} aria-hidden="true" />
              {studioText("studioSafeZones")}
            </button>
          )}
          <button
            type="button"
            className="studio-editor-icon-button"
            aria-label={studioText("studioFullscreen")}
            aria-pressed={isFullscreen}
            onClick={onToggleFullscreen}
          >
            {isFullscreen ? <Minimize size={15} aria-hidden="true" /> : <Maximize size={15} aria-hidden="true" />}
          </button>
        </div>
      </div>
      {vertical && <p className="studio-vertical-note">{studioText("studioVerticalSourceHint")}</p>}
    </div>
  );
}
