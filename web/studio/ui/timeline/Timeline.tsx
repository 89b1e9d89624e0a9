import { useMemo } from "react";
import { editedDuration } from "../../model/timeline";
import type { Chapter, Segment } from "../../model/types";
import type { SelectedOverlay } from "../common/studioKeyboard";
import { editedDurationText, originalDurationText } from "../text/durationTexts";
import { studioText } from "../text/studioText";
import { overlayRowHeight, packLanes } from "./overlayLanes";
import type { TimelineOverlayItem } from "./overlayItems";
import { OverlayTrack } from "./OverlayTrack";
import type { TimelineActions } from "./timelineActions";
import { axisFraction, rowOffset, tracksWidthPercent } from "./timelineGeometry";
import { TimelineRow } from "./TimelineRow";
import { TimelineRuler } from "./TimelineRuler";
import { TimelineToolbar } from "./TimelineToolbar";
import { useTimelinePointer } from "./useTimelinePointer";
import { VIDEO_ROW_PX, VideoTrack } from "./VideoTrack";
import { WaveformLane } from "./WaveformLane";
import "./timeline.css";

export interface TimelineProps {
  /** No recording open: placeholders, and nothing acts. */
  readonly empty: boolean;
  readonly recordingName: string;
  readonly segments: readonly Segment[];
  /** D, seconds; 0 while unknown. */
  readonly sourceDuration: number;
  /** The playhead, source seconds. */
  readonly sourceTime: number;
  readonly selectedSegmentId: string | null;
  readonly selectedOverlay: SelectedOverlay | null;
  readonly overlayItems: readonly TimelineOverlayItem[];
  readonly chapters: readonly Chapter[];
  /** Null while the peaks are being computed or when the recording has none. */
  readonly waveformPeaks: readonly number[] | null;
  readonly waveformLoading: boolean;
  readonly showWaveformTrack: boolean;
  readonly zoom: number;
  readonly canUndo: boolean;
  readonly canRedo: boolean;
  readonly actions: TimelineActions;
}

const WAVEFORM_ROW_PX = 48;
// Each row's height plus the gap under it: what the playhead line spans per row.
const ROW_GAP_PX = 4;

export function Timeline(props: TimelineProps) {
  const { empty, segments, sourceDuration, sourceTime, overlayItems, showWaveformTrack, zoom, actions } = props;
  const { tracksRef, dropTargetId, handlers } = useTimelinePointer({ segments, sourceDuration, sourceTime, actions });
  const lanes = useMemo(() => packLanes(overlayItems), [overlayItems]);
  const showWaveform = !empty && showWaveformTrack;
  const playheadHeight =
    VIDEO_ROW_PX + ROW_GAP_PX + (showWaveform ? WAVEFORM_ROW_PX + ROW_GAP_PX : 0) + overlayRowHeight(lanes.laneCount);

  return (
    <section className="studio-timeline" aria-labelledby="studio-timeline-title" data-empty={empty || undefined}>
      <header className="studio-timeline-heading">
        <h2 id="studio-timeline-title" className="studio-timeline-title">
          {studioText("studioTimelineTracksTitle")}
        </h2>
        <p className="studio-timeline-hint">{studioText("studioTimelineTracksHint")}</p>
        {/* The edit's length, as the preview's clock counts; the axis below is the original's. */}
        {!empty && sourceDuration > 0 && (
          <span className="studio-timeline-duration">
            <span>{editedDurationText(editedDuration(segments))}</span>
            <span>{originalDurationText(sourceDuration)}</span>
          </span>
        )}
      </header>
      <TimelineToolbar empty={empty} canUndo={props.canUndo} canRedo={props.canRedo} zoom={zoom} actions={actions} />
      <div className="studio-timeline-body">
        <div
          ref={tracksRef}
          className="studio-timeline-tracks"
          style={{ width: `${tracksWidthPercent(zoom)}%` }}
          {...handlers}
        >
          <TimelineRuler
            empty={empty}
            sourceDuration={sourceDuration}
            sourceTime={sourceTime}
            chapters={props.chapters}
            onSeek={actions.onSeek}
          />
          <div className="studio-timeline-rows">
            <VideoTrack
              empty={empty}
              recordingName={props.recordingName}
              segments={segments}
              sourceDuration={sourceDuration}
              selectedSegmentId={props.selectedSegmentId}
              dropTargetId={dropTargetId}
              actions={actions}
            />
            {showWaveform && (
              <TimelineRow label={studioText("studioTrackAudio")} height={WAVEFORM_ROW_PX}>
                <WaveformLane
                  peaks={props.waveformPeaks}
                  loading={props.waveformLoading}
                  segments={segments}
                  sourceDuration={sourceDuration}
                />
              </TimelineRow>
            )}
            {!empty && (
              <OverlayTrack
                placed={lanes.placed}
                laneCount={lanes.laneCount}
                sourceDuration={sourceDuration}
                selectedOverlay={props.selectedOverlay}
                actions={actions}
              />
            )}
            {!empty && (
              <span
                className="studio-timeline-playhead"
                aria-hidden="true"
                style={{ left: rowOffset(axisFraction(sourceTime, sourceDuration)), height: playheadHeight }}
              />
            )}
          </div>
        </div>
      </div>
    </section>
  );
}
