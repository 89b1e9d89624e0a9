// The named operations the editor's panels, timeline, preview and keyboard
// call. Each is one edit step of the store; the pure work lives in ../model.
import { addChapter, removeChapter, updateChapter } from "../model/chapters";
import { resetEdits } from "../model/lifecycle";
import {
  addOverlays,
  captionsFromCues,
  newAnnotationLayer,
  newCaption,
  newElementLayer,
  newMediaLayer,
  newTextLayer,
  newTextLayerFromPreset,
  removeOverlay,
  updateOverlay,
  updateOverlayPosition,
  updateOverlayTiming,
  type TextPreset,
} from "../model/overlays";
import {
  deleteSegment,
  moveSegment,
  reorderSegment,
  setSegmentBoundary,
  splitSegmentAt,
  type SegmentSide,
} from "../model/segments";
import { patchSettings, setMuted, setVolume, type SettingBlocks } from "../model/settings";
import type { AnnotationStyle, Chapter, ElementType, OverlayKind, OverlayPatch, SubtitleCue } from "../model/types";
import type { EditOptions, MediaFile, ProjectEdit, SelectingEdit } from "./types";

/** The part of the store the operations are built on. */
export interface EditTarget {
  readonly selectedSegmentId: string | null;
  edit(change: ProjectEdit, options?: EditOptions): void;
  editAndSelect(change: SelectingEdit): void;
  finalizeEdit(): void;
  setSelectedSegmentId(id: string | null): void;
  undo(): void;
  redo(): void;
  ensureSegmentsForDuration(exactDuration: number): void;
  importMediaAsset(file: MediaFile): Promise<boolean>;
  removeMediaAsset(id: string): void;
}

type Setter<B extends keyof SettingBlocks> = (patch: Partial<SettingBlocks[B]>) => void;

export interface StudioProjectOperations {
  setSelectedSegmentId(id: string | null): void;

  splitAt(t: number): void;
  deleteSelectedSegment(): void;
  moveSelectedSegment(delta: -1 | 1): void;
  reorderSegment(draggedId: string, targetId: string): void;
  /** A trim drag's move: changes the segment without an undo step. */
  setSegmentBoundary(id: string, side: SegmentSide, t: number): void;
  /** A trim drag's end: one undo step for the whole drag. */
  finalizeSegmentBoundary(): void;

  setVolume(volume: number): void;
  setMuted(muted: boolean): void;
  setEffects: Setter<"effects">;
  setTransform: Setter<"transform">;
  setTransition: Setter<"transition">;
  setAudioSettings: Setter<"audio">;
  setAdjust: Setter<"adjust">;

  addTextLayer(content: string, t: number): void;
  addTextLayerPreset(preset: TextPreset, content: string, t: number): void;
  updateTextLayer(id: string, patch: OverlayPatch<"text">): void;
  removeTextLayer(id: string): void;
  addElementLayer(element: ElementType, t: number): void;
  updateElementLayer(id: string, patch: OverlayPatch<"element">): void;
  removeElementLayer(id: string): void;
  addAnnotationLayer(content: string, t: number, style?: AnnotationStyle): void;
  updateAnnotationLayer(id: string, patch: OverlayPatch<"annotation">): void;
  removeAnnotationLayer(id: string): void;
  addCaption(content: string, t: number): void;
  /** All cues of a subtitle file in one undo step; an empty list changes nothing. */
  addCaptions(cues: readonly SubtitleCue[]): void;
  updateCaption(id: string, patch: OverlayPatch<"caption">): void;
  removeCaption(id: string): void;
  addMediaLayer(assetId: string, t: number): void;
  updateMediaLayer(id: string, patch: OverlayPatch<"media">): void;
  removeMediaLayer(id: string): void;

  /** Drags pass `{ history: "ignore" }` and call `finalizeOverlayEdit` when they end. */
  updateOverlayTiming(
    kind: OverlayKind,
    id: string,
    timing: { start?: number; end?: number },
    options?: EditOptions,
  ): void;
  updateOverlayPosition(
    kind: OverlayKind,
    id: string,
    position: { x?: number; y?: number },
    options?: EditOptions,
  ): void;
  removeOverlay(kind: OverlayKind, id: string): void;
  finalizeOverlayEdit(): void;

  addChapter(t: number, label: string): void;
  updateChapter(id: string, patch: Partial<Omit<Chapter, "id">>): void;
  removeChapter(id: string): void;

  importMediaAsset(file: MediaFile): Promise<boolean>;
  removeMediaAsset(id: string): void;

  undo(): void;
  redo(): void;
  resetEdits(): void;
  ensureSegmentsForDuration(exactDuration: number): void;
}

export function createProjectOperations(target: EditTarget): StudioProjectOperations {
  const edit = (change: ProjectEdit, options?: EditOptions) => target.edit(change, options);
  const settingSetter =
    <B extends keyof SettingBlocks>(block: B): Setter<B> =>
    (patch) =>
      edit((project) => patchSettings(project, block, patch));
  const update =
    <K extends OverlayKind>(kind: K) =>
    (id: string, patch: OverlayPatch<K>) =>
      edit((project) => updateOverlay(project, kind, id, patch));
  const remove = (kind: OverlayKind) => (id: string) => edit((project) => removeOverlay(project, kind, id));

  return {
    setSelectedSegmentId: (id) => target.setSelectedSegmentId(id),

    splitAt: (t) => edit((project, duration) => splitSegmentAt(project, t, duration)),
    deleteSelectedSegment: () => {
      const selected = target.selectedSegmentId;
      if (selected !== null) target.editAndSelect((project) => deleteSegment(project, selected));
    },
    moveSelectedSegment: (delta) => {
      const selected = target.selectedSegmentId;
      if (selected !== null) edit((project) => moveSegment(project, selected, delta));
    },
    reorderSegment: (draggedId, targetId) => edit((project) => reorderSegment(project, draggedId, targetId)),
    setSegmentBoundary: (id, side, t) =>
      edit((project, duration) => setSegmentBoundary(project, id, side, t, duration), { history: "ignore" }),
    finalizeSegmentBoundary: () => target.finalizeEdit(),

    setVolume: (volume) => edit((project) => setVolume(project, volume)),
    setMuted: (muted) => edit((project) => setMuted(project, muted)),
    setEffects: settingSetter("effects"),
    setTransform: settingSetter("transform"),
    setTransition: settingSetter("transition"),
    setAudioSettings: settingSetter("audio"),
    setAdjust: settingSetter("adjust"),

    addTextLayer: (content, t) =>
      edit((project, duration) => addOverlays(project, "text", [newTextLayer(content, t, duration)])),
    addTextLayerPreset: (preset, content, t) =>
      edit((project, duration) => addOverlays(project, "text", [newTextLayerFromPreset(preset, content, t, duration)])),
    updateTextLayer: update("text"),
    removeTextLayer: remove("text"),
    addElementLayer: (element, t) =>
      edit((project, duration) => addOverlays(project, "element", [newElementLayer(element, t, duration)])),
    updateElementLayer: update("element"),
    removeElementLayer: remove("element"),
    addAnnotationLayer: (content, t, style) =>
      edit((project, duration) =>
        addOverlays(project, "annotation", [newAnnotationLayer(content, t, duration, style)]),
      ),
    updateAnnotationLayer: update("annotation"),
    removeAnnotationLayer: remove("annotation"),
    addCaption: (content, t) =>
      edit((project, duration) => addOverlays(project, "caption", [newCaption(content, t, duration)])),
    addCaptions: (cues) =>
      edit((project, duration) => addOverlays(project, "caption", captionsFromCues(cues, duration))),
    updateCaption: update("caption"),
    removeCaption: remove("caption"),
    addMediaLayer: (assetId, t) =>
      edit((project, duration) => addOverlays(project, "media", [newMediaLayer(assetId, t, duration)])),
    updateMediaLayer: update("media"),
    removeMediaLayer: remove("media"),

    updateOverlayTiming: (kind, id, timing, options) =>
      edit((project) => updateOverlayTiming(project, kind, id, timing), options),
    updateOverlayPosition: (kind, id, position, options) =>
      edit((project) => updateOverlayPosition(project, kind, id, position), options),
    removeOverlay: (kind, id) => edit((project) => removeOverlay(project, kind, id)),
    finalizeOverlayEdit: () => target.finalizeEdit(),

    addChapter: (t, label) => edit((project) => addChapter(project, t, label)),
    updateChapter: (id, patch) => edit((project) => updateChapter(project, id, patch)),
    removeChapter: (id) => edit((project) => removeChapter(project, id)),

    importMediaAsset: (file) => target.importMediaAsset(file),
    removeMediaAsset: (id) => target.removeMediaAsset(id),

    undo: () => target.undo(),
    redo: () => target.redo(),
    resetEdits: () =>
      target.editAndSelect((project, duration) => {
        const reset = resetEdits(project, duration);
        return { project: reset, selectedSegmentId: reset.segments[0].id };
      }),
    ensureSegmentsForDuration: (exactDuration) => target.ensureSegmentsForDuration(exactDuration),
  };
}
