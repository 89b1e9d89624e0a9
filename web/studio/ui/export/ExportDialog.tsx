import { CheckCircle2, Loader2, X } from "lucide-react";
import { useEffect, useId, useRef, useState } from "react";
import { studioText } from "../text/studioText";
import { exportedName } from "../../export/exportEntry";
import { EXPORT_PRESETS, presetChoice, type ExportPresetKey } from "../../export/exportPresets";
import { isExportBusy, type ExportPhase } from "./exportPhase";
import "../../../ui/button.css";
import "./export-dialog.css";

interface ExportDialogProps {
  readonly recordingName: string;
  readonly defaultPreset: ExportPresetKey;
  readonly phase: ExportPhase;
  readonly progress: number;
  readonly errorMessage: string;
  readonly onClose: () => void;
  readonly onConfirm: (name: string, preset: ExportPresetKey) => void;
  /** Stops the render under way; offered only while one can be stopped. */
  readonly onCancelExport?: () => void;
}

/**
 * The export's modal. It is mounted afresh for each opening, which is what resets
 * the name and preset; while a render runs it cannot be closed.
 */
export function ExportDialog({
  recordingName,
  defaultPreset,
  phase,
  progress,
  errorMessage,
  onClose,
  onConfirm,
  onCancelExport,
}: ExportDialogProps) {
  const titleId = useId();
  const [name, setName] = useState(() => exportedName(recordingName));
  const [preset, setPreset] = useState<ExportPresetKey>(defaultPreset);
  const nameField = useRef<HTMLInputElement>(null);
  const busy = isExportBusy(phase);

  const latest = useRef({ busy, onClose });
  latest.current = { busy, onClose };
  const requestClose = () => {
    if (!latest.current.busy) latest.current.onClose();
  };

  // The name field takes the focus; it returns to the opener ("Export Video") on close.
  useEffect(() => {
    const opener = document.activeElement as HTMLElement | null;
    nameField.current?.focus();
    nameField.current?.select();
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape" && !latest.current.busy) latest.current.onClose();
    };
    document.addEventListener("keydown", onKey);
    return () => {
      document.removeEventListener("keydown", onKey);
      opener?.focus?.();
    };
  }, []);

  const trimmed = name.trim();
  const choice = presetChoice(preset);

  return (
    <div
      className="studio-export-backdrop"
      onClick={(event) => {
        if (event.target === event.currentTarget) requestClose();
      }}
    >
      <section
        className="studio-export-dialog"
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        data-phase={phase}
      >
        <header className="studio-export-header">
          <h2 id={titleId} className="studio-export-title">
            {studioText("studioExportTitle")}
          </h2>
          {!busy && (
            <button
              type="button"
              className="studio-editor-icon-button"
              aria-label={studioText("studioClose")}
              onClick={requestClose}
            >
              <X size={16} aria-hidden="true" />
            </button>
          )}
        </header>

        {busy && <ExportProgress phase={phase} progress={progress} onCancel={onCancelExport} />}

        {phase === "done" && (
          <div className="studio-export-done">
            <p className="studio-export-done-text" role="status">
              <CheckCircle2 size={18} aria-hidden="true" />
              {studioText("studioExportDone")}
            </p>
            <div className="studio-export-actions">
              <button type="button" className="ui-button ui-button--primary" onClick={requestClose}>
                {studioText("studioExportDoneAction")}
              </button>
            </div>
          </div>
        )}

        {(phase === "idle" || phase === "error") && (
          <form
            className="studio-export-form"
            onSubmit={(event) => {
              event.preventDefault();
              if (trimmed !== "") onConfirm(trimmed, preset);
            }}
          >
            <p className="studio-export-body">{studioText("studioExportBody")}</p>
            <label className="studio-export-field">
              <span className="studio-export-label">{studioText("studioExportName")}</span>
              <input
                ref={nameField}
                className="studio-export-input"
                type="text"
                value={name}
                onChange={(event) => setName(event.target.value)}
              />
            </label>
            <fieldset className="studio-export-presets">
              <legend className="studio-export-label">{studioText("studioExportPreset")}</legend>
              {EXPORT_PRESETS.map((option) => (
                <label
                  key={option.key}
                  className="studio-export-preset"
                  data-selected={option.key === preset || undefined}
                >
                  <input
                    type="radio"
                    name="studio-export-preset"
                    value={option.key}
                    checked={option.key === preset}
                    onChange={() => setPreset(option.key)}
                  />
                  <span>{studioText(option.labelKey)}</span>
                </label>
              ))}
            </fieldset>
            <p className="studio-export-hint">{studioText(choice.hintKey)}</p>
            {choice.vertical && <p className="studio-export-note">{studioText("studioVerticalSourceNote")}</p>}
            {errorMessage !== "" && (
              <p className="studio-export-error" role="alert">
                {errorMessage}
              </p>
            )}
            <div className="studio-export-actions">
              <button type="button" className="ui-button" onClick={requestClose}>
                {studioText("studioCancel")}
              </button>
              <button type="submit" className="ui-button ui-button--primary" disabled={trimmed === ""}>
                {studioText("studioExportConfirm")}
              </button>
            </div>
          </form>
        )}
      </section>
    </div>
  );
}

interface ExportProgressProps {
  readonly phase: ExportPhase;
  readonly progress: number;
  readonly onCancel?: () => void;
}

function ExportProgress({ phase, progress, onCancel }: ExportProgressProps) {
  const percent = Math.round(progress * 100);
  const label = studioText(phase === "saving" ? "studioSavingExport" : "studioExporting");
  return (
    <div className="studio-export-progress">
      <p className="studio-export-status" role="status">
        <Loader2 size={18} className="studio-spinner" aria-hidden="true" />
        {label}
      </p>
      <div
        className="studio-export-bar"
        role="progressbar"
        aria-label={label}
        aria-valuemin={0}
        aria-valuemax={100}
        aria-valuenow={percent}
      >
        <div className="studio-export-bar-fill" style={{ width: `${percent}%` }} />
      </div>
      <p className="studio-export-percent">{percent}%</p>
      {onCancel && (
        <div className="studio-export-actions">
          <button type="button" className="ui-button" onClick={onCancel}>
            {studioText("studioCancelExport")}
          </button>
        </div>
      )}
    </div>
  );
}
