// The export flow of the editor page: dialog state, rendering, saving into the
// library and handing the new recording back to the window.
import { useCallback, useRef, useState } from "react";
import { hostSaveRecording, type SavedRecording } from "../../../shell/recordings";
import type { StudioProject } from "../../model/types";
import type { StoredMedia } from "../../persistence/media";
import { studioText } from "../text/studioText";
import { browserRenderEnvironment } from "./browserEnvironment";
import { exportEntry } from "./exportEntry";
import { exportFailureKey, isExportBusy, type ExportPhase } from "./exportPhase";
import { renderExport, type ExportRequest, type ExportVideo } from "./renderExport";

export interface ExportServices {
  readonly render: (video: ExportVideo, request: ExportRequest) => Promise<Blob>;
  readonly save: (folder: string, recording: SavedRecording) => Promise<SavedRecording>;
  readonly newId: () => string;
  readonly now: () => Date;
}

export const browserExportServices: ExportServices = {
  render: (video, request) => renderExport(video, request, browserRenderEnvironment),
  save: hostSaveRecording,
  newId: () => crypto.randomUUID(),
  now: () => new Date(),
};

interface StudioExportInputs {
  readonly video: HTMLVideoElement | null;
  readonly project: StudioProject | null;
  readonly storedMedia: readonly StoredMedia[];
  readonly saveFolder: string;
  readonly pausePreview: () => void;
  readonly onExported: (recording: SavedRecording) => void;
  readonly services?: ExportServices;
}

export interface StudioExport {
  readonly open: boolean;
  readonly phase: ExportPhase;
  readonly progress: number;
  readonly errorMessage: string;
  /** True from the start of a render until the new file is saved or the export fails. */
  readonly busy: boolean;
  readonly openDialog: () => void;
  readonly closeDialog: () => void;
  readonly confirm: (name: string, preset: string) => void;
}

export function useStudioExport({
  video,
  project,
  storedMedia,
  saveFolder,
  pausePreview,
  onExported,
  services = browserExportServices,
}: StudioExportInputs): StudioExport {
  const [open, setOpen] = useState(false);
  const [phase, setPhase] = useState<ExportPhase>("idle");
  const [progress, setProgress] = useState(0);
  const [errorMessage, setErrorMessage] = useState("");
  // Guards against a second confirm landing before the phase change renders.
  const running = useRef(false);

  const openDialog = useCallback(() => {
    setPhase("idle");
    setErrorMessage("");
    setOpen(true);
  }, []);

  const closeDialog = useCallback(() => {
    if (running.current) return;
    setOpen(false);
    setPhase("idle");
  }, []);

  const confirm = useCallback(
    (name: string, preset: string) => {
      if (!video || !project || saveFolder === "" || running.current) return;
      running.current = true;
      setPhase("exporting");
      setProgress(0);
      setErrorMessage("");
      pausePreview();
      const request: ExportRequest = {
        segments: project.segments,
        volume: project.volume,
        muted: project.muted,
        effects: project.effects,
        transform: project.transform,
        transition: project.transition,
        adjust: project.adjust,
        audio: project.audio,
        textLayers: project.textLayers,
        elementLayers: project.elementLayers,
        annotationLayers: project.annotationLayers,
        captions: project.captions,
        mediaLayers: project.mediaLayers,
        storedMedia,
        preset,
        onProgress: setProgress,
      };
      const run = async () => {
        const blob = await services.render(video, request);
        const finishedAt = services.now();
        setPhase("saving");
        const entry = exportEntry({
          id: services.newId(),
          name,
          blob,
          segments: project.segments,
          transform: project.transform,
          chapters: project.chapters,
          finishedAt,
        });
        return services.save(saveFolder, entry);
      };
      run().then(
        (saved) => {
          running.current = false;
          setPhase("done");
          setProgress(1);
          onExported(saved);
        },
        (error: unknown) => {
          running.current = false;
          setErrorMessage(studioText(exportFailureKey(error)));
          setPhase("error");
        },
      );
    },
    [video, project, storedMedia, saveFolder, pausePreview, onExported, services],
  );

  return { open, phase, progress, errorMessage, busy: isExportBusy(phase), openDialog, closeDialog, confirm };
}
