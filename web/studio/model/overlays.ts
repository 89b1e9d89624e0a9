// The five overlay kinds: how new ones are made and how they are changed.
import { newId } from "./ids";
import { overlayWindow } from "./timeline";
import type {
  AnnotationLayer,
  AnnotationStyle,
  Caption,
  ElementLayer,
  ElementType,
  MediaLayer,
  Overlay,
  OverlayByKind,
  OverlayKind,
  OverlayPatch,
  StudioProject,
  SubtitleCue,
  TextLayer,
} from "./types";

/** Which list of the project holds each kind. */
export const OVERLAY_LIST: { readonly [K in OverlayKind]: keyof StudioProject } = {
  text: "textLayers",
  element: "elementLayers",
  annotation: "annotationLayers",
  caption: "captions",
  media: "mediaLayers",
};

/** Seconds a new overlay of each kind lasts. */
export const DEFAULT_OVERLAY_LENGTH: { readonly [K in OverlayKind]: number } = {
  text: 4,
  element: 4,
  annotation: 3,
  caption: 3,
  media: 5,
};

export type TextPreset = "hook" | "caption" | "lowerThird";

const TEXT_PRESETS: Record<TextPreset, Pick<TextLayer, "fontSize" | "x" | "y" | "align">> = {
  hook: { fontSize: 30, x: 50, y: 14, align: "center" },
  caption: { fontSize: 26, x: 50, y: 86, align: "center" },
  lowerThird: { fontSize: 24, x: 8, y: 76, align: "left" },
};

/** Whether an overlay shows at source time t; both ends count. */
export function isOverlayShownAt(overlay: Pick<Overlay, "start" | "end">, t: number): boolean {
  return overlay.start <= t && t <= overlay.end;
}

/**
 * Where a media layer's clip should be at source time t, or null while it is
 * within `tolerance` seconds of that: clips are positioned, never played, and
 * seeking on every frame would stall the decoder.
 */
export function clipTimeToSeek(layerStart: number, t: number, clipTime: number, tolerance: number): number | null {
  const wanted = Math.max(0, t - layerStart);
  return Math.abs(clipTime - wanted) > tolerance ? wanted : null;
}

export function overlaysOf<K extends OverlayKind>(project: StudioProject, kind: K): readonly OverlayByKind[K][] {
  return project[OVERLAY_LIST[kind]] as readonly OverlayByKind[K][];
}

function withOverlays<K extends OverlayKind>(
  project: StudioProject,
  kind: K,
  overlays: readonly OverlayByKind[K][],
): StudioProject {
  return { ...project, [OVERLAY_LIST[kind]]: overlays };
}

function placed(kind: OverlayKind, playhead: number, duration: number) {
  return { id: newId(), ...overlayWindow(playhead, DEFAULT_OVERLAY_LENGTH[kind], duration) };
}

export function newTextLayer(content: string, playhead: number, duration: number): TextLayer {
  return {
    ...placed("text", playhead, duration),
    kind: "text",
    x: 50,
    y: 85,
    content,
    fontSize: 32,
    color: "#ffffff",
    align: "center",
  };
}

export function newTextLayerFromPreset(
  preset: TextPreset,
  content: string,
  playhead: number,
  duration: number,
): TextLayer {
  return { ...newTextLayer(content, playhead, duration), ...TEXT_PRESETS[preset] };
}

const DEFAULT_BADGE_LABEL = "New";

export function newElementLayer(element: ElementType, playhead: number, duration: number): ElementLayer {
  return {
    ...placed("element", playhead, duration),
    kind: "element",
    x: 50,
    y: 50,
    element,
    ...(element === "badge" ? { label: DEFAULT_BADGE_LABEL } : {}),
    scale: 100,
  };
}

/**
 * What a badge reads, in the preview and in the export alike: its label as
 * the user left it, an emptied one included; "New" only when it has none.
 */
export function badgeLabel(layer: ElementLayer): string {
  return layer.label ?? DEFAULT_BADGE_LABEL;
}

export function newAnnotationLayer(
  content: string,
  playhead: number,
  duration: number,
  style: AnnotationStyle = "callout",
): AnnotationLayer {
  return { ...placed("annotation", playhead, duration), kind: "annotation", x: 50, y: 40, style, content };
}

export function newCaption(content: string, playhead: number, duration: number): Caption {
  return { ...placed("caption", playhead, duration), kind: "caption", x: 50, y: 92, content };
}

export function newMediaLayer(assetId: string, playhead: number, duration: number): MediaLayer {
  return {
    ...placed("media", playhead, duration),
    kind: "media",
    x: 75,
    y: 75,
    assetId,
    scale: 100,
    opacity: 100,
  };
}

/**
 * Captions for subtitle cues. A duration of 0 means unknown and leaves the
 * ends unclamped. Like any new overlay a caption keeps at least 0.25 s, so a
 * cue starting at or past the end of the recording does not come out with
 * its end before its start.
 */
export function captionsFromCues(cues: readonly SubtitleCue[], duration: number): Caption[] {
  return cues.map((cue) => {
    const start = Math.max(0, cue.start);
    const end = Math.max(cue.end, cue.start + 0.25);
    return {
      id: newId(),
      kind: "caption",
      x: 50,
      y: 92,
      start,
      end: duration > 0 ? Math.max(start + 0.25, Math.min(duration, end)) : end,
      content: cue.content,
    };
  });
}

export function addOverlays<K extends OverlayKind>(
  project: StudioProject,
  kind: K,
  added: readonly OverlayByKind[K][],
): StudioProject {
  if (added.length === 0) return project;
  return withOverlays(project, kind, [...overlaysOf(project, kind), ...added]);
}

/** Merges the patch into one overlay; every other overlay object is shared, not copied. */
export function updateOverlay<K extends OverlayKind>(
  project: StudioProject,
  kind: K,
  id: string,
  patch: OverlayPatch<K>,
): StudioProject {
  const list = overlaysOf(project, kind);
  const index = list.findIndex((overlay) => overlay.id === id);
  if (index < 0) return project;
  const next = [...list];
  next[index] = { ...list[index], ...patch };
  return withOverlays(project, kind, next);
}

function clampPercent(value: number): number {
  return Math.min(100, Math.max(0, value));
}

/** Moves an overlay's anchor; given coordinates are kept inside the frame, absent ones stay. */
export function updateOverlayPosition(
  project: StudioProject,
  kind: OverlayKind,
  id: string,
  position: { x?: number; y?: number },
): StudioProject {
  const patch: { x?: number; y?: number } = {};
  if (position.x !== undefined) patch.x = clampPercent(position.x);
  if (position.y !== undefined) patch.y = clampPercent(position.y);
  return updateOverlay(project, kind, id, patch);
}

export function updateOverlayTiming(
  project: StudioProject,
  kind: OverlayKind,
  id: string,
  timing: { start?: number; end?: number },
): StudioProject {
  const patch: { start?: number; end?: number } = {};
  if (timing.start !== undefined) patch.start = timing.start;
  if (timing.end !== undefined) patch.end = timing.end;
  return updateOverlay(project, kind, id, patch);
}

export function removeOverlay(project: StudioProject, kind: OverlayKind, id: string): StudioProject {
  const list = overlaysOf(project, kind);
  const next = list.filter((overlay) => overlay.id !== id);
  return next.length === list.length ? project : withOverlays(project, kind, next);
}

/** Drops the overlays of every kind that match; lists with no match are kept as they are. */
export function removeOverlaysWhere(project: StudioProject, matches: (overlay: Overlay) => boolean): StudioProject {
  let result = project;
  for (const kind of Object.keys(OVERLAY_LIST) as OverlayKind[]) {
    const list = overlaysOf(result, kind);
    const kept = list.filter((overlay) => !matches(overlay));
    if (kept.length !== list.length) result = withOverlays(result, kind, kept);
  }
  return result;
}
