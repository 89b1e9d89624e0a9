import { Bookmark, Camera, Monitor, Pause, Play, Square } from "lucide-react";
import type { RecordingLayout } from "../controller/types";

type RecordingControlButtonsProps = {
  isPaused: boolean;
  onTogglePause: () => void;
  onFinish: () => void;
  onAddChapter?: () => void;
  /** Only the in-window card offers the view switch. */
  viewSwitch?: { layout: RecordingLayout; onSwitch: () => void };
  className: string;
};

/** The buttons of a running recording, shared by the webcam view and the in-window card. */
export function RecordingControlButtons({
  isPaused,
  onTogglePause,
  onFinish,
  onAddChapter,
  viewSwitch,
  className,
}: RecordingControlButtonsProps) {
  const switchLabel = viewSwitch?.layout === "webcam" ? "Show screen" : "Show camera";
  const pauseLabel = isPaused ? "Resume recording" : "Pause recording";
  return (
    <div className={className}>
      {viewSwitch && (
        <button
          type="button"
          className="recording-control"
          aria-label={switchLabel}
          title={switchLabel}
          onClick={viewSwitch.onSwitch}
        >
          {viewSwitch.layout === "webcam" ? (
            <Monitor size={16} aria-hidden="true" />
          ) : (
            <Camera size={16} aria-hidden="true" />
          )}
        </button>
      )}
      {onAddChapter && (
        <button
          type="button"
          className="recording-control"
          aria-label="Add chapter"
          title="Add chapter"
          onClick={onAddChapter}
        >
          <Bookmark size={16} aria-hidden="true" />
        </button>
      )}
      <button
        type="button"
        className="recording-control"
        aria-label={pauseLabel}
        title={pauseLabel}
        onClick={onTogglePause}
      >
        {isPaused ? <Play size={16} aria-hidden="true" /> : <Pause size={16} aria-hidden="true" />}
      </button>
      <button type="button" className="recording-control recording-control--finish" onClick={onFinish}>
        <Square size={10} fill="currentColor" aria-hidden="true" />
        Finish
      </button>
    </div>
  );
}
