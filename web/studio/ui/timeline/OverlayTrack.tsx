import type { MouseEvent } from "react";
import type { SelectedOverlay } from "../common/studioKeyboard";
import { studioText } from "../text/studioText";
import { laneAreaHeight, laneTop, LANE_HEIGHT_PX, overlayRowHeight, type LanedItem } from "./overlayLanes";
import type { TimelineOverlayItem } from "./overlayItems";
import type { TimelineActions } from "./timelineActions";
import { blockSpan, MIN_OVERLAY_FRACTION } from "./timelineGeometry";
import { TimelineRow } from "./TimelineRow";

interface OverlayTrackProps {
  readonly placed: readonly LanedItem<TimelineOverlayItem>[];
  readonly laneCount: number;
  readonly sourceDuration: number;
  readonly selectedOverlay: SelectedOverlay | null;
  readonly actions: TimelineActions;
}

/** The marks a press reads to know which overlay, and where it was, before the drag. */
function overlayMarks(item: TimelineOverlayItem) {
  return {
    "data-overlay-kind": item.kind,
    "data-overlay-id": item.id,
    "data-overlay-start": String(item.start),
    "data-overlay-end": String(item.end),
  };
}

export function OverlayTrack({ placed, laneCount, sourceDuration, selectedOverlay, actions }: OverlayTrackProps) {
  // Pointer presses are handled by the tracks area; this serves Enter and Space on a focused bar.
  const selectByKeyboard = (event: MouseEvent, item: TimelineOverlayItem) => {
    if (event.detail !== 0) return;
    actions.onSelectOverlay({ kind: item.kind, id: item.id });
    actions.onSeek(item.start);
  };

  return (
    <TimelineRow label={studioText("studioTrackOverlay")} height={overlayRowHeight(laneCount)}>
      {placed.length === 0 ? (
        <div className="studio-timeline-placeholder studio-timeline-placeholder--overlay">
          {studioText("studioEmptyOverlayTrack")}
        </div>
      ) : (
        <div className="studio-timeline-lanes" style={{ height: laneAreaHeight(laneCount) }}>
          {placed.map(({ item, lane }) => {
            const span = blockSpan(item.start, item.end, sourceDuration, MIN_OVERLAY_FRACTION);
            const selected = selectedOverlay?.kind === item.kind && selectedOverlay.id === item.id;
            return (
              <button
                key={`${item.kind}:${item.id}`}
                type="button"
                className="studio-timeline-overlay"
                data-overlay-block=""
                {...overlayMarks(item)}
                data-selected={selected || undefined}
                aria-pressed={selected}
                title={item.label}
                style={{
                  top: laneTop(lane),
                  height: LANE_HEIGHT_PX,
                  left: `${span.left * 100}%`,
                  width: `${span.width * 100}%`,
                }}
                onClick={(event) => selectByKeyboard(event, item)}
              >
                <span
                  className="studio-timeline-handle"
                  data-overlay-trim="start"
                  {...overlayMarks(item)}
                  aria-hidden="true"
                />
                <span className="studio-timeline-overlay-label">{item.label}</span>
                <span
                  className="studio-timeline-handle"
                  data-overlay-trim="end"
                  {...overlayMarks(item)}
                  aria-hidden="true"
                />
              </button>
            );
          })}
        </div>
      )}
    </TimelineRow>
  );
}
