// The timeline in the editor's lower dock, wired to the open project and the
// playback. Zoom lives here: it is a view setting, not part of the project.
import { useMemo, useState } from "react";
import type { StudioProjectController } from "../../state/useStudioProject";
import { runKeyAction, type KeyActionTarget } from "../common/keyActions";
import type { SelectedOverlay } from "../common/studioKeyboard";
import { timelineOverlayItems } from "./overlayItems";
import { Timeline } from "./Timeline";
import type { TimelineActions } from "./timelineActions";
import { clampZoom, DEFAULT_ZOOM } from "./timelineGeometry";

/** What the dock needs of the playback controller. */
export interface TimelinePlayback {
  readonly sourceTime: number;
  readonly isPlaying: boolean;
  /** The element's time right now: split acts exactly at the playhead. */
  readonly currentSourceTime: () => number;
  readonly seekToSourceTime: (t: number, resume: boolean) => void;
  readonly togglePlay: () => void;
}

interface TimelineDockProps {
  readonly controller: StudioProjectController;
  readonly playback: TimelinePlayback;
  readonly recordingName: string;
  readonly sourceDuration: number;
  readonly selectedOverlay: SelectedOverlay | null;
  readonly setSelectedOverlay: (overlay: SelectedOverlay | null) => void;
  /** Null until the recording's peaks have been computed, and for good when they cannot be. */
  readonly peaks: readonly number[] | null;
  /** True while the peaks are being computed; absent means loading while there are none. */
  readonly peaksLoading?: boolean;
}

export function TimelineDock(props: TimelineDockProps) {
  const { controller, playback, selectedOverlay, setSelectedOverlay } = props;
  const [zoom, setZoom] = useState(DEFAULT_ZOOM);
  const project = controller.project;
  const overlayItems = useMemo(() => (project ? timelineOverlayItems(project) : []), [project]);

  // Split and delete are the keyboard's S and Delete, so the two ways never drift apart.
  const keyTarget: KeyActionTarget = {
    controller,
    selectedOverlay,
    setSelectedOverlay,
    togglePlay: playback.togglePlay,
    playheadSource: playback.currentSourceTime,
  };
  const actions: TimelineActions = {
    onSelectSegment: controller.setSelectedSegmentId,
    onSeek: (t) => playback.seekToSourceTime(t, playback.isPlaying),
    onSplit: () => runKeyAction({ type: "splitAtPlayhead" }, keyTarget),
    onDelete: () => runKeyAction(selectedOverlay ? { type: "removeOverlay" } : { type: "deleteSegment" }, keyTarget),
    onReset: controller.resetEdits,
    onUndo: controller.undo,
    onRedo: controller.redo,
    onZoomChange: (next) => setZoom(clampZoom(next)),
    onTrimStart: (id, t) => controller.setSegmentBoundary(id, "start", t),
    onTrimEnd: (id, t) => controller.setSegmentBoundary(id, "end", t),
    onTrimComplete: controller.finalizeSegmentBoundary,
    onReorderSegment: controller.reorderSegment,
    onSelectOverlay: setSelectedOverlay,
    onOverlayTimingChange: (kind, id, start, end) =>
      controller.updateOverlayTiming(kind, id, { start, end }, { history: "ignore" }),
    onOverlayTimingComplete: controller.finalizeOverlayEdit,
  };

  return (
    <Timeline
      empty={false}
      recordingName={props.recordingName}
      segments={project?.segments ?? []}
      sourceDuration={props.sourceDuration}
      sourceTime={playback.sourceTime}
      selectedSegmentId={controller.selectedSegmentId}
      selectedOverlay={selectedOverlay}
      overlayItems={overlayItems}
      chapters={project?.chapters ?? []}
      waveformPeaks={props.peaks}
      waveformLoading={props.peaksLoading ?? props.peaks === null}
      showWaveformTrack={project?.audio.waveformOnTimeline ?? false}
      zoom={zoom}
      canUndo={controller.canUndo}
      canRedo={controller.canRedo}
      actions={actions}
    />
  );
}
