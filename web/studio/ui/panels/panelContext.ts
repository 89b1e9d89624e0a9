import type { StudioProjectController } from "../../state/useStudioProject";

export type StudioToolId =
  | "media"
  | "framing"
  | "chapters"
  | "text"
  | "elements"
  | "transitions"
  | "effects"
  | "audio"
  | "annotations"
  | "captions";

export type MediaFilter = "all" | "videos" | "audio" | "images";
export type InspectorTab = "video" | "audio" | "effects" | "adjust";
export type InspectorSection = "crop" | "background" | "frameFit";

/** The recording the editor is open on; null in the empty Studio. */
export interface StudioRecordingInfo {
  readonly id: string;
  readonly name: string;
  /** Playable URL of the recording file. */
  readonly url: string;
}

/**
 * What the side panels and the inspector act on. The editor page owns it; in
 * the empty Studio `controller` and `recording` are null and every control is
 * disabled or without effect.
 */
export interface StudioPanelContext {
  readonly controller: StudioProjectController | null;
  readonly recording: StudioRecordingInfo | null;
  /** D: the source duration operations clamp to. */
  readonly sourceDuration: number;
  /** Source time of the playhead, read at the moment an "at playhead" action runs. */
  readonly playheadSource: () => number;
  /** Seeks the preview to a source time (chapter jumps). */
  readonly seekSource: (t: number) => void;
  /** Stored media id → object URL for the imported files of this recording. */
  readonly mediaUrls: ReadonlyMap<string, string>;
  /** Stored media id → the file's size in bytes. */
  readonly mediaSizes: ReadonlyMap<string, number>;
  /** The preview's video element, whose playback rate follows the speed choice at once. */
  readonly videoElement: HTMLVideoElement | null;
  readonly onOpenLibrary: () => void;
}
