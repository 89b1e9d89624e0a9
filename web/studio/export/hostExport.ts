// The export as the host runs it: the page draws the overlays into pictures,
// copies the imported files the edit shows to the host, hands over one
// request and follows the host's progress until the new recording is saved.
// The host renders every frame, faster than real time, on its own thread; the
// page and its preview stay free meanwhile.
import { shellBridge } from "../../platform/bridge";
import { invokeHost } from "../../platform/host";
import { savedRecordingFromEntry } from "../../recordings/recordings";
import type { RecordingEntry, SavedRecording } from "../../recordings/types";
import { editedDuration } from "../model/timeline";
import { drawnOverlays } from "../model/overlayShapes";
import {
  hostExportRequest,
  type ExportProject,
  type HostExportOverlay,
  type HostExportOutput,
} from "../model/hostExportRequest";
import { listMedia } from "../persistence/media";
import { resolvePreset } from "./exportPresets";
import { overlaySprite, spritePngBase64 } from "./overlaySprites";
import { codecPreference, outputSize, planRender, type SourceSize } from "./renderPlan";

export const EXPORT_PROGRESS_EVENT = "mirelo://export-progress";
export const EXPORT_RESULT_EVENT = "mirelo://export-result";

/** The failure of an export the user stopped: not an error to show. */
export class ExportCancelled extends Error {
  constructor() {
    super("exportCancelled");
  }
}

export interface ExportEvents {
  readonly onProgress: (progress: number) => void;
  /** The render is complete; what is left is putting it into the library. */
  readonly onSaving: () => void;
}

export interface RunningExport {
  readonly saved: Promise<SavedRecording>;
  /** Present when the render can be stopped midway. */
  readonly cancel?: () => void;
}

export interface HostExportInputs {
  /** The recording's file, which the host reads (never writes). */
  readonly source: string;
  readonly sourceSize: SourceSize;
  readonly folder: string;
  readonly id: string;
  readonly name: string;
  readonly project: ExportProject & Parameters<typeof drawnOverlays>[0] & { readonly recordingId: string };
  readonly preset: string;
}

type ExportResult =
  | { exportId: string; outcome: "saved"; recording: RecordingEntry }
  | { exportId: string; outcome: "failed"; error: string }
  | { exportId: string; outcome: "cancelled" };

// Imported files travel in pieces of this size (base64 in the command's JSON).
const MEDIA_PIECE_BYTES = 1 << 20;

function base64Of(blob: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result).replace(/^data:[^,]*,/, ""));
    reader.onerror = () => reject(reader.error ?? new Error("readFailed"));
    reader.readAsDataURL(blob);
  });
}

function resolvedOutput(inputs: HostExportInputs): HostExportOutput {
  const { project } = inputs;
  const preset = resolvePreset(inputs.preset, project.transform);
  const plan = planRender(preset, project, inputs.sourceSize, editedDuration(project.segments));
  return {
    ...outputSize(plan, preset, inputs.sourceSize),
    frameRate: plan.frameRate,
    videoBitsPerSecond: preset.videoBitsPerSecond,
    codecs: codecPreference(plan.mimeCandidates),
  };
}

async function drawnLayers(inputs: HostExportInputs, output: HostExportOutput): Promise<HostExportOverlay[]> {
  const frame = { width: output.width, height: output.height };
  return Promise.all(
    drawnOverlays(inputs.project).map(async (overlay) => {
      const sprite = overlaySprite(overlay, frame);
      return {
        png: await spritePngBase64(sprite),
        left: sprite.area.x,
        top: sprite.area.y,
        start: overlay.start,
        end: overlay.end,
      };
    }),
  );
}

/**
 * Copies the pictures and clips the media layers show (audio files are not
 * drawn), read from the Studio's storage as the export starts.
 */
async function stageMedia(exportId: string, inputs: HostExportInputs, stopped: () => boolean): Promise<Set<string>> {
  const used = new Set(inputs.project.mediaLayers.map((layer) => layer.assetId));
  const staged = new Set<string>();
  for (const record of await listMedia(inputs.project.recordingId)) {
    if (!used.has(record.id) || record.type === "audio") continue;
    for (let offset = 0; offset < record.blob.size || offset === 0; offset += MEDIA_PIECE_BYTES) {
      if (stopped()) return staged;
      const data = await base64Of(record.blob.slice(offset, offset + MEDIA_PIECE_BYTES));
      await invokeHost("stage_export_media", { exportId, assetId: record.id, type: record.type, offset, data });
      if (record.blob.size === 0) break;
    }
    staged.add(record.id);
  }
  return staged;
}

export function startHostExport(inputs: HostExportInputs, events: ExportEvents): RunningExport {
  let exportId: string | null = null;
  let cancelled = false;
  const unlisten: (() => void)[] = [];

  const saved = new Promise<SavedRecording>((resolve, reject) => {
    const bridge = shellBridge();
    if (!bridge) {
      reject(new Error("hostUnavailable"));
      return;
    }
    const settle = (outcome: () => void) => {
      for (const stop of unlisten.splice(0)) stop();
      outcome();
    };
    const run = async () => {
      const output = resolvedOutput(inputs);
      const overlays = await drawnLayers(inputs, output);
      const begun = await invokeHost<{ export_id: string }>("begin_export");
      exportId = begun.export_id;
      const stagedAssets = await stageMedia(exportId, inputs, () => cancelled);
      if (cancelled) {
        await invokeHost("cancel_export", { exportId });
        throw new ExportCancelled();
      }
      unlisten.push(
        bridge.listen<{ exportId: string; progress: number }>(EXPORT_PROGRESS_EVENT, (payload) => {
          if (payload.exportId !== exportId) return;
          events.onProgress(payload.progress);
          if (payload.progress >= 1) events.onSaving();
        }),
        bridge.listen<ExportResult>(EXPORT_RESULT_EVENT, (result) => {
          if (result.exportId !== exportId) return;
          if (result.outcome === "saved") settle(() => resolve(savedRecordingFromEntry(result.recording)));
          else if (result.outcome === "cancelled") settle(() => reject(new ExportCancelled()));
          else settle(() => reject(new Error(result.error)));
        }),
      );
      const request = hostExportRequest({ ...inputs, output, overlays, stagedAssets });
      await invokeHost("start_export", { exportId, request });
    };
    run().catch((error: unknown) => settle(() => reject(error instanceof Error ? error : new Error(String(error)))));
  });

  return {
    saved,
    cancel: () => {
      cancelled = true;
      if (exportId !== null) void invokeHost("cancel_export", { exportId }).catch(() => undefined);
    },
  };
}
