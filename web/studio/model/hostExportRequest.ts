// The one request the page hands the host for an export: the recording's
// file, the edit, the framing and look, the sound settings, the chapters, the
// resolved output, and the overlays already drawn as pictures. The host
// renders it frame by frame; keys follow the host's command arguments.
import { effectLook, type EffectLook } from "./effects";
import type { Chapter, StudioProject } from "./types";

export type ExportProject = Pick<
  StudioProject,
  | "segments"
  | "volume"
  | "muted"
  | "effects"
  | "transform"
  | "transition"
  | "adjust"
  | "audio"
  | "chapters"
  | "mediaLayers"
>;

export type HostCodec = "vp9" | "vp8";

export interface HostExportOutput {
  readonly width: number;
  readonly height: number;
  readonly frameRate: number;
  readonly videoBitsPerSecond: number;
  /** In order of preference. */
  readonly codecs: readonly HostCodec[];
}

/** A drawn overlay as a PNG (base64) with its top-left corner on the output frame. */
export interface HostExportOverlay {
  readonly png: string;
  readonly left: number;
  readonly top: number;
  readonly start: number;
  readonly end: number;
}

export interface HostExportRequest {
  readonly source: string;
  readonly folder: string;
  readonly id: string;
  readonly name: string;
  readonly segments: readonly { readonly start: number; readonly end: number }[];
  readonly transform: StudioProject["transform"];
  readonly adjust: StudioProject["adjust"];
  readonly effects: EffectLook;
  readonly transition: StudioProject["transition"];
  readonly audio: {
    readonly volume: number;
    readonly muted: boolean;
    readonly fadeIn: number;
    readonly fadeOut: number;
    readonly normalize: boolean;
  };
  readonly chapters: readonly Pick<Chapter, "id" | "label" | "time">[];
  readonly output: HostExportOutput;
  readonly overlays: readonly HostExportOverlay[];
  readonly mediaLayers: readonly {
    readonly assetId: string;
    readonly x: number;
    readonly y: number;
    readonly scale: number;
    readonly opacity: number;
    readonly start: number;
    readonly end: number;
  }[];
}

export interface HostRequestInputs {
  readonly source: string;
  readonly folder: string;
  readonly id: string;
  readonly name: string;
  readonly project: ExportProject;
  readonly output: HostExportOutput;
  readonly overlays: readonly HostExportOverlay[];
  /** Media layers whose files were handed to the host; the others are left out. */
  readonly stagedAssets: ReadonlySet<string>;
}

/** The project as the host reads it: the look resolved, the layers placed by the page. */
export function hostExportRequest(inputs: HostRequestInputs): HostExportRequest {
  const { project } = inputs;
  return {
    source: inputs.source,
    folder: inputs.folder,
    id: inputs.id,
    name: inputs.name.trim(),
    segments: project.segments.map(({ start, end }) => ({ start, end })),
    transform: project.transform,
    adjust: project.adjust,
    effects: effectLook(project.effects),
    transition: project.transition,
    audio: {
      volume: project.volume,
      muted: project.muted,
      fadeIn: project.audio.fadeIn,
      fadeOut: project.audio.fadeOut,
      normalize: project.audio.normalize,
    },
    chapters: project.chapters.map(({ id, label, time }) => ({ id, label, time })),
    output: inputs.output,
    overlays: inputs.overlays,
    mediaLayers: project.mediaLayers
      .filter((layer) => inputs.stagedAssets.has(layer.assetId))
      .map(({ assetId, x, y, scale, opacity, start, end }) => ({ assetId, x, y, scale, opacity, start, end })),
  };
}
