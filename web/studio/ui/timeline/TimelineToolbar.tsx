import { Redo2, RotateCcw, Scissors, Trash2, Undo2, ZoomIn, ZoomOut } from "lucide-react";
import type { CSSProperties, ReactNode } from "react";
import { studioText } from "../text/studioText";
import type { TimelineActions } from "./timelineActions";
import { MAX_ZOOM, MIN_ZOOM, zoomedIn, zoomedOut, zoomSliderFraction } from "./timelineGeometry";

interface TimelineToolbarProps {
  readonly empty: boolean;
  readonly canUndo: boolean;
  readonly canRedo: boolean;
  readonly zoom: number;
  readonly actions: TimelineActions;
}

function ToolbarButton({
  label,
  disabled,
  onClick,
  children,
}: {
  label: string;
  disabled: boolean;
  onClick: () => void;
  children: ReactNode;
}) {
  return (
    <button
      type="button"
      className="studio-timeline-tool"
      aria-label={label}
      title={label}
      disabled={disabled}
      onClick={onClick}
    >
      {children}
    </button>
  );
}

const ICON_SIZE = 16;

export function TimelineToolbar({ empty, canUndo, canRedo, zoom, actions }: TimelineToolbarProps) {
  const zoomFill = { "--zoom-fill": `${zoomSliderFraction(zoom) * 100}%` } as CSSProperties;
  return (
    <div className="studio-timeline-toolbar">
      <ToolbarButton label={studioText("studioUndo")} disabled={!canUndo} onClick={actions.onUndo}>
        <Undo2 size={ICON_SIZE} aria-hidden="true" />
      </ToolbarButton>
      <ToolbarButton label={studioText("studioRedo")} disabled={!canRedo} onClick={actions.onRedo}>
        <Redo2 size={ICON_SIZE} aria-hidden="true" />
      </ToolbarButton>
      <span className="studio-timeline-divider" aria-hidden="true" />
      <ToolbarButton label={studioText("studioSplit")} disabled={empty} onClick={actions.onSplit}>
        <Scissors size={ICON_SIZE} aria-hidden="true" />
      </ToolbarButton>
      <ToolbarButton label={studioText("studioDeleteSection")} disabled={empty} onClick={actions.onDelete}>
        <Trash2 size={ICON_SIZE} aria-hidden="true" />
      </ToolbarButton>
      {actions.onReset && (
        <ToolbarButton label={studioText("studioResetEdits")} disabled={empty} onClick={actions.onReset}>
          <RotateCcw size={ICON_SIZE} aria-hidden="true" />
        </ToolbarButton>
      )}
      <div className="studio-timeline-zoom">
        <ToolbarButton
          label={studioText("studioZoomOut")}
          disabled={empty || zoom <= MIN_ZOOM}
          onClick={() => actions.onZoomChange(zoomedOut(zoom))}
        >
          <ZoomOut size={ICON_SIZE} aria-hidden="true" />
        </ToolbarButton>
        <input
          type="range"
          className="studio-timeline-zoom-slider"
          aria-label="Zoom"
          aria-valuetext={`${zoom}%`}
          min={MIN_ZOOM}
          max={MAX_ZOOM}
          value={zoom}
          disabled={empty}
          style={zoomFill}
          onChange={(event) => actions.onZoomChange(Number(event.currentTarget.value))}
        />
        <ToolbarButton
          label={studioText("studioZoomIn")}
          disabled={empty || zoom >= MAX_ZOOM}
          onClick={() => actions.onZoomChange(zoomedIn(zoom))}
        >
          <ZoomIn size={ICON_SIZE} aria-hidden="true" />
        </ToolbarButton>
      </div>
    </div>
  );
}
