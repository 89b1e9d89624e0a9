import type { MouseEvent } from "react";
import type { Segment } from "../../model/types";
import { studioText } from "../text/studioText";
import type { TimelineActions } from "./timelineActions";
import { blockSpan, MIN_SEGMENT_FRACTION } from "./timelineGeometry";
import { TimelineRow } from "./TimelineRow";

export const VIDEO_ROW_PX = 48;

interface VideoTrackProps {
  readonly empty: boolean;
  readonly recordingName: string;
  readonly segments: readonly Segment[];
  readonly sourceDuration: number;
  readonly selectedSegmentId: string | null;
  readonly dropTargetId: string | null;
  readonly actions: TimelineActions;
}

/** The kept sections at their places in the recording, numbered in playback order. */
export function VideoTrack(props: VideoTrackProps) {
  const { empty, recordingName, segments, sourceDuration, selectedSegmentId, dropTargetId, actions } = props;
  const numbered = segments.length > 1;

  // Pointer presses are handled by the tracks area; this serves Enter and Space on a focused block.
  const selectByKeyboard = (event: MouseEvent, segment: Segment) => {
    if (event.detail !== 0) return;
    actions.onSelectSegment(segment.id);
    actions.onSelectOverlay(null);
    actions.onSeek(segment.start);
  };

  return (
    <TimelineRow label={studioText("studioTrackVideo")} height={VIDEO_ROW_PX}>
      {empty ? (
        <div className="studio-timeline-placeholder">{studioText("studioEmptyTrackHint")}</div>
      ) : (
        segments.map((segment, index) => {
          const span = blockSpan(segment.start, segment.end, sourceDuration, MIN_SEGMENT_FRACTION);
          return (
            <button
              key={segment.id}
              type="button"
              className="studio-timeline-segment"
              data-segment-block=""
              data-segment-id={segment.id}
              data-selected={segment.id === selectedSegmentId || undefined}
              data-drop-target={segment.id === dropTargetId || undefined}
              aria-pressed={segment.id === selectedSegmentId}
              aria-label={numbered ? `${index + 1}. ${recordingName}` : recordingName}
              style={{ left: `${span.left * 100}%`, width: `${span.width * 100}%` }}
              onClick={(event) => selectByKeyboard(event, segment)}
            >
              <span
                className="studio-timeline-handle"
                data-trim="start"
                data-segment-id={segment.id}
                aria-hidden="true"
              />
              {numbered && <span className="studio-timeline-badge">{index + 1}</span>}
              <span className="studio-timeline-segment-name">{recordingName}</span>
              <span
                className="studio-timeline-handle"
                data-trim="end"
                data-segment-id={segment.id}
                aria-hidden="true"
              />
            </button>
          );
        })
      )}
    </TimelineRow>
  );
}
