import { X } from "lucide-react";
import { useEffect, useId, useRef } from "react";
import { CameraBubble } from "../bubble/CameraBubble";
import type { RecordingPreferences } from "../preferences/preferences";
import { positionWords, targetWord } from "./captureTargetListing";
import { usePreviewCamera } from "./usePreviewCamera";
import "./preview-dialog.css";

type PreviewDialogProps = {
  preferences: RecordingPreferences;
  /** A picture of the chosen screen or window; none when the system picker will ask. */
  targetThumbnail: string | null;
  onChange: (fields: Partial<RecordingPreferences>) => void;
  onClose: () => void;
};

/** How the presenter bubble will sit on the recording, resizable in place. */
export function PreviewDialog({ preferences, targetThumbnail, onChange, onClose }: PreviewDialogProps) {
  const camera = usePreviewCamera(preferences.cameraDeviceId);
  const titleId = useId();
  const closeButton = useRef<HTMLButtonElement>(null);
  const target = targetWord(preferences.captureTarget);
  const position = positionWords(preferences.bubblePosition);

  const latestClose = useRef(onClose);
  latestClose.current = onClose;

  // Focus moves into the dialog while it is open and back to "See preview" when it closes.
  useEffect(() => {
    const opener = document.activeElement as HTMLElement | null;
    closeButton.current?.focus();
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") latestClose.current();
    };
    document.addEventListener("keydown", onKey);
    return () => {
      document.removeEventListener("keydown", onKey);
      opener?.focus?.();
    };
  }, []);

  return (
    <div
      className="preview-backdrop"
      onClick={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <div className="preview-dialog" role="dialog" aria-modal="true" aria-labelledby={titleId}>
        <header className="preview-dialog-header">
          <div>
            <h2 id={titleId} className="preview-dialog-title">
              Recording preview
            </h2>
            <p className="preview-dialog-line">
              {target} · Bubble · {position}
            </p>
          </div>
          <button
            ref={closeButton}
            type="button"
            className="preview-dialog-close"
            aria-label="Close preview"
            onClick={onClose}
          >
            <X size={16} aria-hidden="true" />
          </button>
        </header>
        <div className="preview-stage" role="group" aria-label="Recording preview">
          {targetThumbnail ? (
            <img className="preview-stage-picture" src={targetThumbnail} alt="" />
          ) : (
            <>
              <p className="preview-stage-caption">{target}</p>
              <p className="preview-stage-caption preview-stage-caption--small">Bubble · {position}</p>
            </>
          )}
          <CameraBubble
            stream={camera}
            position={preferences.bubblePosition}
            cameraOn={camera !== null}
            bubbleStyle={preferences.bubbleStyle}
            bubbleShape={preferences.bubbleShape}
            size={preferences.bubbleSize}
            placeholder="preview"
            variant="stage"
            resizable
            onSizeChange={(bubbleSize) => onChange({ bubbleSize })}
          />
        </div>
      </div>
    </div>
  );
}
