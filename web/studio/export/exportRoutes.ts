// The two ways an export runs. Inside the host, the host renders it (see
// hostExport.ts); in an ordinary browser, which has no host, the page plays
// the edit on the preview's video element and records it, then saves it.
import { isInShell } from "../../platform/host";
import { hostSaveRecording } from "../../recordings/recordings";
import type { SavedRecording } from "../../recordings/types";
import type { StudioProject } from "../model/types";
import { listMedia, type StoredMedia } from "../persistence/media";
import { browserRenderEnvironment } from "./browserEnvironment";
import { exportEntry } from "./exportEntry";
import { startHostExport, type ExportEvents, type RunningExport } from "./hostExport";
import { renderExport, type ExportRequest, type ExportVideo } from "./renderExport";

export interface ExportJob {
  readonly video: ExportVideo;
  /** The recording's file. */
  readonly source: string;
  readonly project: StudioProject;
  readonly folder: string;
  readonly id: string;
  readonly name: string;
  readonly preset: string;
}

export interface ExportRoute {
  readonly start: (job: ExportJob, events: ExportEvents) => RunningExport;
  /** The route plays the edit on the preview's own video element while it runs. */
  readonly drivesVideo: boolean;
}

export const hostExportRoute: ExportRoute = {
  start: (job, events) =>
    startHostExport({ ...job, sourceSize: { width: job.video.videoWidth, height: job.video.videoHeight } }, events),
  drivesVideo: false,
};

export interface PageRouteServices {
  readonly loadMedia: (recordingId: string) => Promise<StoredMedia[]>;
  readonly render: (video: ExportVideo, request: ExportRequest) => Promise<Blob>;
  readonly save: (folder: string, recording: SavedRecording) => Promise<SavedRecording>;
  readonly now: () => Date;
}

export function pageExportRoute(services: PageRouteServices): ExportRoute {
  return {
    drivesVideo: true,
    start: ({ video, project, folder, id, name, preset }, events) => {
      const saved = (async () => {
        const storedMedia = await services.loadMedia(project.recordingId);
        const request: ExportRequest = { ...project, storedMedia, preset, onProgress: events.onProgress };
        const blob = await services.render(video, request);
        const finishedAt = services.now();
        events.onSaving();
        const entry = exportEntry({ id, name, blob, ...project, finishedAt });
        return services.save(folder, entry);
      })();
      return { saved };
    },
  };
}

export const browserExportRoute = pageExportRoute({
  loadMedia: listMedia,
  render: (video, request) => renderExport(video, request, browserRenderEnvironment),
  save: hostSaveRecording,
  now: () => new Date(),
});

/** The host's renderer where there is a host; the page's own elsewhere. */
export function defaultExportRoute(): ExportRoute {
  return isInShell() ? hostExportRoute : browserExportRoute;
}
