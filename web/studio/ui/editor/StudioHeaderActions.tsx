import { CircleHelp, Upload } from "lucide-react";
import { createPortal } from "react-dom";
import { useHeaderActionsSlot } from "../../../ui/HeaderActionsSlot";
import { studioText } from "../text/studioText";

interface StudioHeaderActionsProps {
  readonly isSaving: boolean;
  readonly helpOpen: boolean;
  readonly onToggleHelp: () => void;
  readonly exportDisabled: boolean;
  readonly onExport?: () => void;
}

/** The Studio's buttons, shown in the window header's actions slot while it exists. */
export function StudioHeaderActions({
  isSaving,
  helpOpen,
  onToggleHelp,
  exportDisabled,
  onExport,
}: StudioHeaderActionsProps) {
  const slot = useHeaderActionsSlot();
  if (!slot) return null;
  return createPortal(
    <div className="studio-header-actions">
      {isSaving && (
        <span className="studio-header-saving" role="status">
          {studioText("studioSaving")}
        </span>
      )}
      <button
        type="button"
        className="studio-header-button"
        aria-label={studioText("studioHelp")}
        title={studioText("studioHelp")}
        aria-pressed={helpOpen}
        onClick={onToggleHelp}
      >
        <CircleHelp size={15} aria-hidden="true" />
        <span>{studioText("studioHelp")}</span>
      </button>
      <button
        type="button"
        className="studio-header-button studio-header-button--primary"
        aria-label={studioText("studioExportVideo")}
        title={studioText("studioExportVideo")}
        disabled={exportDisabled}
        onClick={onExport}
      >
        <Upload size={15} aria-hidden="true" />
        <span>{studioText("studioExportVideo")}</span>
      </button>
    </div>,
    slot,
  );
}
