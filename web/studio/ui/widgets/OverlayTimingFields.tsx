import { useState } from "react";
import type { OverlayKind } from "../../model/types";
import type { StudioProjectController } from "../../state/useStudioProject";
import { studioText } from "../text/studioText";
import { oneDecimal, typedEnd, typedSeconds, typedStart } from "./overlayTiming";
import "./widgets.css";

interface OverlayTimingFieldsProps {
  readonly kind: OverlayKind;
  readonly overlay: { readonly id: string; readonly start: number; readonly end: number };
  readonly controller: StudioProjectController | null;
  readonly sourceDuration: number;
}

/**
 * "Start" and "End" of one overlay; every accepted number that changes the
 * overlay is one undo step ("4" then "4." must not leave two identical steps).
 */
export function OverlayTimingFields({ kind, overlay, controller, sourceDuration }: OverlayTimingFieldsProps) {
  const disabled = !controller;
  return (
    <div className="studio-timing-fields">
      <SecondsField
        label={studioText("studioOverlayStart")}
        value={overlay.start}
        max={sourceDuration}
        disabled={disabled}
        onSeconds={(value) => {
          const start = typedStart(value, overlay.end);
          if (start !== overlay.start) controller?.updateOverlayTiming(kind, overlay.id, { start });
        }}
      />
      <SecondsField
        label={studioText("studioOverlayEnd")}
        value={overlay.end}
        max={sourceDuration}
        disabled={disabled}
        onSeconds={(value) => {
          const end = typedEnd(value, overlay.start, sourceDuration);
          if (end !== overlay.end) controller?.updateOverlayTiming(kind, overlay.id, { end });
        }}
      />
    </div>
  );
}

interface SecondsFieldProps {
  readonly label: string;
  readonly value: number;
  readonly max: number;
  readonly disabled: boolean;
  readonly onSeconds: (value: number) => void;
}

function SecondsField({ label, value, max, disabled, onSeconds }: SecondsFieldProps) {
  // While the user types, the field shows what they typed ("1." must not turn
  // into "1.0" under the cursor); once it loses focus it shows the stored value.
  const [draft, setDraft] = useState<string | null>(null);
  return (
    <label className="studio-field studio-field--compact">
      <span className="studio-field-label">{label}</span>
      <input
        type="number"
        className="studio-input"
        min={0}
        max={max}
        step={0.1}
        disabled={disabled}
        value={draft ?? oneDecimal(value)}
        onFocus={() => setDraft(oneDecimal(value))}
        onBlur={() => setDraft(null)}
        onChange={(event) => {
          const text = event.currentTarget.value;
          setDraft(text);
          const seconds = typedSeconds(text);
          if (seconds !== null) onSeconds(seconds);
        }}
      />
    </label>
  );
}
