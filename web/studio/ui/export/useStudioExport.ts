// The export flow of the editor page: dialog state, running the export by its
// route, and handing the new recording back to the window.
import { useCallback, useRef, useState } from "react";
import type { SavedRecording } from "../../../recordings/types";
import type { StudioProject } from "../../model/types";
import { studioText } from "../text/studioText";
import { defaultExportRoute, type ExportRoute } from "../../export/exportRoutes";
import { exportFailureKey, isExportBusy, type ExportPhase } from "./exportPhase";
import { ExportCancelled, type RunningExport } from "../../export/hostExport";

interface StudioExportInputs {
  readonly video: HTMLVideoElement | null;
  /** The recording's file. */
  readonly source: string;
  readonly project: StudioProject | null;
  readonly saveFolder: string;
  /** Called as an export starts, told whether the export will play on the preview's video element. */
  readonly pausePreview: (handsOverVideo: boolean) => void;
  readonly onExported: (recording: SavedRecording) => void;
  readonly route?: ExportRoute;
  readonly newId?: () => string;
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
  /** Stops the render under way; absent when it cannot be stopped. */
  readonly cancel?: () => void;
}

export function useStudioExport({
  video,
  source,
  project,
  saveFolder,
  pausePreview,
  onExported,
  route,
  newId = () => crypto.randomUUID(),
}: StudioExportInputs): StudioExport {
  const [open, setOpen] = useState(false);
  const [phase, setPhase] = useState<ExportPhase>("idle");
  const [progress, setProgress] = useState(0);
  const [errorMessage, setErrorMessage] = useState("");
  const [running, setRunning] = useState<RunningExport | null>(null);
  // Guards against a second confirm landing before the phase change renders.
  const started = useRef(false);

  const openDialog = useCallback(() => {
    setPhase("idle");
    setErrorMessage("");
    setOpen(true);
  }, []);

  const closeDialog = useCallback(() => {
    if (started.current) return;
    setOpen(false);
    setPhase("idle");
  }, []);

  const confirm = useCallback(
    (name: string, preset: string) => {
      if (!video || !project || saveFolder === "" || started.current) return;
      started.current = true;
      setPhase("exporting");
      setProgress(0);
      setErrorMessage("");
      const chosen = route ?? defaultExportRoute();
      pausePreview(chosen.drivesVideo);
      const job = chosen.start(
        { video, source, project, folder: saveFolder, id: newId(), name, preset },
        { onProgress: setProgress, onSaving: () => setPhase("saving") },
      );
      setRunning(job);
      job.saved.then(
        (saved) => {
          started.current = false;
          setRunning(null);
          setPhase("done");
          setProgress(1);
          onExported(saved);
        },
        (error: unknown) => {
          started.current = false;
          setRunning(null);
          if (error instanceof ExportCancelled) {
            setPhase("idle");
            return;
          }
          setErrorMessage(studioText(exportFailureKey(error)));
          setPhase("error");
        },
      );
    },
    [video, source, project, saveFolder, pausePreview, onExported, route, newId],
  );

  const cancelJob = running?.cancel;
  return {
    open,
    phase,
    progress,
    errorMessage,
    busy: isExportBusy(phase),
    openDialog,
    closeDialog,
    confirm,
    cancel: phase === "exporting" && cancelJob ? cancelJob : undefined,
  };
}
