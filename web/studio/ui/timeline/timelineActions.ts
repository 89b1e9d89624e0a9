// What the timeline asks of the editor. The dock connects these to the
// project controller and the playback.
import type { OverlayKind } from "../../model/types";
import type { SelectedOverlay } from "../common/studioKeyboard";

export interface TimelineActions {
  onSelectSegment(id: string): void;
  /** Source time; playback keeps playing if it was. */
  onSeek(t: number): void;
  onSplit(): void;
  onDelete(): void;
  /** Absent where there is nothing to reset (the empty Studio). */
  onReset?: () => void;
  onUndo(): void;
  onRedo(): void;
  onZoomChange(zoom: number): void;
  /** Trim drags move a segment edge without an undo step… */
  onTrimStart(segmentId: string, t: number): void;
  onTrimEnd(segmentId: string, t: number): void;
  /** …and record the whole drag once it ends. */
  onTrimComplete(): void;
  onReorderSegment(draggedId: string, targetId: string): void;
  onSelectOverlay(overlay: SelectedOverlay | null): void;
  /** Overlay drags likewise change without history until `onOverlayTimingComplete`. */
  onOverlayTimingChange(kind: OverlayKind, id: string, start: number, end: number): void;
  onOverlayTimingComplete(): void;
}
