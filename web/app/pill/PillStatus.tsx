import { LoaderCircle } from "lucide-react";
import type { PillView } from "./pillView";

/** The state of the recording in words, with its dot or spinner and, once live, the time. */
export function PillStatus({ view, elapsed }: { view: PillView; elapsed: string }) {
  const tone = view.live && view.paused ? "paused" : "recording";
  return (
    <div className="control-pill-status" data-tone={tone}>
      {view.live ? (
        <span className="control-pill-dot" aria-hidden="true" />
      ) : (
        <LoaderCircle className="control-pill-spinner" size={14} aria-hidden="true" />
      )}
      <span className="control-pill-state" role="status">
        {view.statusText}
      </span>
      {view.live && (
        <span className="control-pill-time" role="timer" aria-label="Recording duration">
          {elapsed}
        </span>
      )}
    </div>
  );
}
