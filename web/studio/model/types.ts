// The Studio's edit record. Everything here is treated as immutable: operations
// return new objects and share every part they did not change, which is what
// keeps undo snapshots cheap (see history.ts).
//
// Times named `start`, `end` and `time` are seconds on the source recording's
// own axis unless a name says otherwise.

export interface Segment {
  readonly id: string;
  readonly start: number;
  readonly end: number;
}

export type EffectPreset = "none" | "vivid" | "warm" | "cool" | "mono" | "cinema";

export interface EffectsSettings {
  readonly preset: EffectPreset;
  /** Percent. */
  readonly brightness: number;
  readonly contrast: number;
  readonly saturation: number;
  /** Pixels. */
  readonly blur: number;
}

export type AspectRatio = "16:9" | "9:16" | "1:1";

export interface TransformSettings {
  /** Percent. */
  readonly scale: number;
  /** Offset of the picture's centre in pixels of a 1920 × 1080 reference frame. */
  readonly posX: number;
  readonly posY: number;
  /** Degrees. */
  readonly rotation: number;
  readonly aspectRatio: AspectRatio;
  /** Playback rate. */
  readonly speed: number;
}

export type TransitionType = "none" | "fade" | "dissolve";

export interface TransitionSettings {
  readonly type: TransitionType;
  /** Seconds. */
  readonly duration: number;
}

export interface AudioSettings {
  /** Seconds. */
  readonly fadeIn: number;
  readonly fadeOut: number;
  readonly normalize: boolean;
  readonly waveformOnTimeline: boolean;
  readonly waveformOnVideo: boolean;
}

export type BackgroundType = "none" | "solid" | "blur";
export type FrameFit = "fit" | "fill";

export interface AdjustSettings {
  /** Percent of the frame's height (top, bottom) or width (left, right). */
  readonly cropTop: number;
  readonly cropBottom: number;
  readonly cropLeft: number;
  readonly cropRight: number;
  readonly backgroundType: BackgroundType;
  /** CSS hex colour. */
  readonly backgroundColor: string;
  /** Pixels. */
  readonly backgroundBlur: number;
  readonly frameFit: FrameFit;
}

export type OverlayKind = "text" | "element" | "annotation" | "caption" | "media";

interface OverlayBase {
  readonly id: string;
  /** Anchor point in percent of the frame's width and height, 0 to 100. */
  readonly x: number;
  readonly y: number;
  /** Visible while start ≤ t ≤ end. */
  readonly start: number;
  readonly end: number;
}

export type TextAlign = "left" | "center" | "right";

export interface TextLayer extends OverlayBase {
  readonly kind: "text";
  readonly content: string;
  /** Pixels. */
  readonly fontSize: number;
  readonly color: string;
  readonly align: TextAlign;
}

export type ElementType = "badge" | "arrow" | "highlight" | "frame";

export interface ElementLayer extends OverlayBase {
  readonly kind: "element";
  readonly element: ElementType;
  /** Only badges carry a label. */
  readonly label?: string;
  /** Percent. */
  readonly scale: number;
}

export type AnnotationStyle = "callout" | "circle" | "underline";

export interface AnnotationLayer extends OverlayBase {
  readonly kind: "annotation";
  readonly style: AnnotationStyle;
  readonly content: string;
}

export interface Caption extends OverlayBase {
  readonly kind: "caption";
  readonly content: string;
}

export interface MediaLayer extends OverlayBase {
  readonly kind: "media";
  readonly assetId: string;
  /** Percent. */
  readonly scale: number;
  readonly opacity: number;
}

export type Overlay = TextLayer | ElementLayer | AnnotationLayer | Caption | MediaLayer;

export interface OverlayByKind {
  text: TextLayer;
  element: ElementLayer;
  annotation: AnnotationLayer;
  caption: Caption;
  media: MediaLayer;
}

/** The fields an overlay patch may change: everything but its identity. */
export type OverlayPatch<K extends OverlayKind> = Partial<Omit<OverlayByKind[K], "id" | "kind">>;

export type MediaType = "video" | "audio" | "image";

export interface MediaAsset {
  /** Equal to the id of the stored file's record. */
  readonly id: string;
  readonly name: string;
  readonly type: MediaType;
  /** Size in mebibytes with one decimal, e.g. "2.5". */
  readonly sizeMB: string;
  /** Display text; import never sets it. */
  readonly duration?: string;
}

export interface Chapter {
  readonly id: string;
  readonly label: string;
  /** Never negative. */
  readonly time: number;
  /** Kept from the recording's own chapter mark, when the chapter came from there. */
  readonly timestamp?: string;
}

/** A chapter mark as the recording's index stores it: `time` in whole milliseconds. */
export interface RecordingChapter {
  readonly id: string;
  readonly label: string;
  readonly time: number;
  readonly timestamp: string;
}

export interface StudioProject {
  readonly recordingId: string;
  /** Kept spans in playback order; never overlapping on the source axis. */
  readonly segments: readonly Segment[];
  /** Output gain, 0 to 2. */
  readonly volume: number;
  readonly muted: boolean;
  readonly effects: EffectsSettings;
  readonly transform: TransformSettings;
  readonly transition: TransitionSettings;
  readonly audio: AudioSettings;
  readonly adjust: AdjustSettings;
  readonly mediaAssets: readonly MediaAsset[];
  readonly mediaLayers: readonly MediaLayer[];
  readonly textLayers: readonly TextLayer[];
  readonly elementLayers: readonly ElementLayer[];
  readonly annotationLayers: readonly AnnotationLayer[];
  readonly captions: readonly Caption[];
  /** Always sorted by time ascending. */
  readonly chapters: readonly Chapter[];
  /** Milliseconds since the Unix epoch of the last change. */
  readonly updatedAt: number;
}

/** Every field an edit can change; identity and change time are not part of it. */
export type HistorySnapshot = Omit<StudioProject, "recordingId" | "updatedAt">;

/** One subtitle cue read from a SubRip or WebVTT file. */
export interface SubtitleCue {
  readonly start: number;
  readonly end: number;
  readonly content: string;
}
