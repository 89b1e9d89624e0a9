import { useCallback, useEffect, useMemo, useState } from "react";
import type { SavedRecording } from "../../../recordings/types";
import { parseClock } from "../../model/clock";
import { DEFAULT_TRANSFORM } from "../../model/defaults";
import { useStudioMediaFiles } from "../../state/useStudioMediaFiles";
import { useStudioProject } from "../../state/useStudioProject";
import { ExportDialog } from "../export/ExportDialog";
import { DEFAULT_EXPORT_PRESET } from "../../export/exportPresets";
import { useStudioExport } from "../export/useStudioExport";
import type { StudioPanelContext } from "../panels/panelContext";
import { PreviewStage } from "../preview/PreviewStage";
import { useWaveformPeaks } from "../preview/useWaveformPeaks";
import { TimelineDock } from "../timeline/TimelineDock";
import type { KeyActionTarget } from "../common/keyActions";
import { PreviewColumn, type PreviewPlayback } from "./PreviewColumn";
import type { SelectedOverlay } from "../common/studioKeyboard";
import { StudioHeaderActions } from "./StudioHeaderActions";
import { StudioLoadingView } from "./StudioLoadingView";
import { StudioWorkspace } from "./StudioWorkspace";
import { useEditedPlayback } from "./useEditedPlayback";
import { useStudioKeyboard } from "./useStudioKeyboard";
import { useStudioLayoutState } from "./useStudioLayoutState";

interface StudioEditorPageProps {
  readonly recording: SavedRecording;
  /** Where an export is saved; none leaves "Start export" without effect. */
  readonly saveFolder: string;
  readonly onBackToLibrary: () => void;
  readonly onExported: (recording: SavedRecording) => void;
}

/**
 * The editor for one recording. Its state starts fresh for every recording;
 * the screen keys it by recording id.
 */
export function StudioEditorPage({ recording, saveFolder, onBackToLibrary, onExported }: StudioEditorPageProps) {
  // D: the listed duration until the video reports its exact one.
  const [sourceDuration, setSourceDuration] = useState(() => parseClock(recording.duration) ?? 0);
  const controller = useStudioProject(recording, sourceDuration);
  const { project, ensureSegmentsForDuration } = controller;
  const layout = useStudioLayoutState();
  const [video, setVideo] = useState<HTMLVideoElement | null>(null);
  const [selectedOverlay, setSelectedOverlay] = useState<SelectedOverlay | null>(null);
  const mediaFiles = useStudioMediaFiles(recording.id, project?.mediaAssets.length ?? 0);
  const waveform = useWaveformPeaks(recording.url, recording.blob);
  // The page's own export (outside the host) drives the shared video element;
  // the preview's controller stands aside meanwhile so it does not jump the
  // element between segments. The host's export leaves the element alone.
  const [exportOwnsVideo, setExportOwnsVideo] = useState(false);

  const transform = project?.transform ?? DEFAULT_TRANSFORM;
  const playback = useEditedPlayback({
    video,
    segments: project?.segments ?? [],
    sourceDuration,
    volume: project?.volume ?? 1,
    muted: project?.muted ?? false,
    speed: transform.speed,
    enabled: project !== null && !exportOwnsVideo,
  });
  const pausePreview = playback.pause;
  const handVideoToExport = useCallback(
    (handsOverVideo: boolean) => {
      pausePreview();
      if (handsOverVideo) setExportOwnsVideo(true);
    },
    [pausePreview],
  );
  const studioExport = useStudioExport({
    video,
    source: recording.filePath,
    project,
    saveFolder,
    pausePreview: handVideoToExport,
    onExported,
  });
  const exportBusy = studioExport.busy;
  useEffect(() => {
    if (!exportBusy) setExportOwnsVideo(false);
  }, [exportBusy]);

  const onDuration = useCallback(
    (duration: number) => {
      setSourceDuration(duration);
      ensureSegmentsForDuration(duration);
    },
    [ensureSegmentsForDuration],
  );

  const keyTarget: KeyActionTarget | null = project
    ? {
        controller,
        selectedOverlay,
        setSelectedOverlay,
        togglePlay: playback.togglePlay,
        playheadSource: playback.currentSourceTime,
      }
    : null;
  useStudioKeyboard(keyTarget);

  const { isPlaying, seekToSourceTime, seekToEditedTime, currentSourceTime } = playback;
  const context = useMemo<StudioPanelContext>(
    () => ({
      controller,
      recording: { id: recording.id, name: recording.name, url: recording.url },
      sourceDuration,
      playheadSource: currentSourceTime,
      seekSource: (t) => seekToSourceTime(t, isPlaying),
      mediaUrls: mediaFiles.urls,
      mediaSizes: mediaFiles.sizes,
      videoElement: video,
      onOpenLibrary: onBackToLibrary,
    }),
    [
      controller,
      recording.id,
      recording.name,
      recording.url,
      sourceDuration,
      currentSourceTime,
      seekToSourceTime,
      isPlaying,
      mediaFiles.urls,
      mediaFiles.sizes,
      video,
      onBackToLibrary,
    ],
  );

  if (!project) return <StudioLoadingView />;

  const previewPlayback: PreviewPlayback = {
    editedTime: playback.editedTime,
    editedDuration: playback.editedDuration,
    sourceDuration,
    isPlaying,
    onSeek: (editedTime) => seekToEditedTime(editedTime, isPlaying),
    onTogglePlay: playback.togglePlay,
    onAspectRatio: (aspectRatio) => controller.setTransform({ aspectRatio }),
  };

  return (
    <>
      <StudioHeaderActions
        isSaving={controller.isSaving}
        helpOpen={layout.helpOpen}
        onToggleHelp={layout.toggleHelp}
        exportDisabled={studioExport.busy}
        onExport={studioExport.openDialog}
      />
      {studioExport.open && (
        <ExportDialog
          recordingName={recording.name}
          defaultPreset={DEFAULT_EXPORT_PRESET}
          phase={studioExport.phase}
          progress={studioExport.progress}
          errorMessage={studioExport.errorMessage}
          onClose={studioExport.closeDialog}
          onConfirm={studioExport.confirm}
          onCancelExport={studioExport.cancel}
        />
      )}
      <StudioWorkspace
        layout={layout}
        context={context}
        empty={false}
        footerName={recording.name}
        aspectRatio={transform.aspectRatio}
        timeline={
          <TimelineDock
            controller={controller}
            playback={playback}
            recordingName={recording.name}
            sourceDuration={sourceDuration}
            selectedOverlay={selectedOverlay}
            setSelectedOverlay={setSelectedOverlay}
            peaks={waveform.peaks}
            peaksLoading={waveform.loading}
          />
        }
        preview={
          <PreviewColumn
            name={recording.name}
            aspectRatio={transform.aspectRatio}
            layout={layout}
            playback={previewPlayback}
          >
            <PreviewStage
              url={recording.url}
              project={project}
              mediaUrls={mediaFiles.urls}
              sourceTime={playback.sourceTime}
              sourceDuration={sourceDuration}
              selectedOverlay={selectedOverlay}
              showSafeZones={layout.safeZones}
              waveform={waveform}
              onVideo={setVideo}
              onLoadedMetadata={onDuration}
              onSelectOverlay={setSelectedOverlay}
              onMoveOverlay={(kind, id, x, y) =>
                controller.updateOverlayPosition(kind, id, { x, y }, { history: "ignore" })
              }
              onDragComplete={controller.finalizeOverlayEdit}
            />
          </PreviewColumn>
        }
      />
    </>
  );
}
