import { Timeline } from "./Timeline";
import type { TimelineActions } from "./timelineActions";
import { DEFAULT_ZOOM } from "./timelineGeometry";

function nothing(): void {}

// The empty Studio has nothing to edit: every control is disabled, and there is no reset to offer.
const NO_ACTIONS: TimelineActions = {
  onSelectSegment: nothing,
  onSeek: nothing,
  onSplit: nothing,
  onDelete: nothing,
  onUndo: nothing,
  onRedo: nothing,
  onZoomChange: nothing,
  onTrimStart: nothing,
  onTrimEnd: nothing,
  onTrimComplete: nothing,
  onReorderSegment: nothing,
  onSelectOverlay: nothing,
  onOverlayTimingChange: nothing,
  onOverlayTimingComplete: nothing,
};

/** The dock of the empty Studio: the tracks' placeholders and a toolbar that does nothing. */
export function EmptyTimelineDock() {
  return (
    <Timeline
      empty
      recordingName=""
      segments={[]}
      sourceDuration={0}
      sourceTime={0}
      selectedSegmentId={null}
      selectedOverlay={null}
      overlayItems={[]}
      chapters={[]}
      waveformPeaks={null}
      waveformLoading={false}
      showWaveformTrack={false}
      zoom={DEFAULT_ZOOM}
      canUndo={false}
      canRedo={false}
      actions={NO_ACTIONS}
    />
  );
}
