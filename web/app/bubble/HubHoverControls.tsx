import { EyeOff, Pause, Play, Square } from "lucide-react";
import type { ReactNode } from "react";
import type { RecordingActionName } from "../../recorder/protocol/types";

type HubHoverControlsProps = {
  counting: boolean;
  paused: boolean;
  onAction: (action: RecordingActionName) => void;
};

/** Pause or resume, hide and stop, shown while the pointer or the keyboard focus is on the bubble. */
export function HubHoverControls({ counting, paused, onAction }: HubHoverControlsProps) {
  const pauseLabel = paused ? "Resume recording" : "Pause recording";
  return (
    <div className="bubble-hub-hover">
      {/* Kept in its place, unseen, while counting down: the other buttons must
          not shift under the pointer when the recording begins. */}
      <HubButton label={pauseLabel} title={pauseLabel} reserved={counting} onClick={() => onAction("toggle-pause")}>
        {paused ? (
          <Play size={13} fill="currentColor" aria-hidden="true" />
        ) : (
          <Pause size={13} fill="currentColor" aria-hidden="true" />
        )}
      </HubButton>
      <HubButton
        label="Hide camera bubble"
        title="Hide camera bubble. You stay in the recording."
        onClick={() => onAction("hide-bubble-overlay")}
      >
        <EyeOff size={13} aria-hidden="true" />
      </HubButton>
      <HubButton
        label="Stop and save recording"
        title="Stop and save recording"
        className="bubble-hub-stop"
        onClick={() => onAction("finish")}
      >
        <Square size={8} fill="currentColor" aria-hidden="true" />
      </HubButton>
    </div>
  );
}

type HubButtonProps = {
  label: string;
  title: string;
  className?: string;
  /** Takes its room but is not there for the user. */
  reserved?: boolean;
  onClick: () => void;
  children: ReactNode;
};

function HubButton({ label, title, className, reserved = false, onClick, children }: HubButtonProps) {
  if (reserved) return <span className="bubble-hub-button bubble-hub-button--reserved" aria-hidden="true" />;
  return (
    <button
      type="button"
      className={className ? `bubble-hub-button ${className}` : "bubble-hub-button"}
      aria-label={label}
      title={title}
      onClick={onClick}
    >
      {children}
    </button>
  );
}
