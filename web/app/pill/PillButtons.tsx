import { Eye, Pause, Play, Square } from "lucide-react";
import type { ReactNode } from "react";
import type { RecordingActionName } from "../../recorder/protocol/types";
import type { PillView } from "./pillView";

type PillButtonsProps = { view: PillView; onAction: (action: RecordingActionName) => void };

export function PillButtons({ view, onAction }: PillButtonsProps) {
  const liveLabel = view.paused ? "Resume recording" : "Pause recording";
  return (
    <div className="control-pill-buttons">
      {view.bubbleHidden && (
        <PillIconButton label="Show camera bubble" onClick={() => onAction("show-bubble-overlay")}>
          <Eye size={16} aria-hidden="true" />
        </PillIconButton>
      )}
      {view.live && (
        <PillIconButton label={liveLabel} onClick={() => onAction("toggle-pause")}>
          {view.paused ? (
            <Play size={16} fill="currentColor" aria-hidden="true" />
          ) : (
            <Pause size={16} fill="currentColor" aria-hidden="true" />
          )}
        </PillIconButton>
      )}
      {view.stopOffered && (
        <button
          type="button"
          className="control-pill-stop"
          aria-label="Stop and save recording"
          title="Stop and save recording"
          onClick={() => onAction("finish")}
        >
          <Square size={12} fill="currentColor" aria-hidden="true" />
          Stop
        </button>
      )}
    </div>
  );
}

function PillIconButton({ label, onClick, children }: { label: string; onClick: () => void; children: ReactNode }) {
  return (
    <button type="button" className="control-pill-icon-button" aria-label={label} title={label} onClick={onClick}>
      {children}
    </button>
  );
}
