// Carries out a keyboard action on the open project and the page's selection.
import { overlaysOf } from "../../model/overlays";
import type { StudioProjectController } from "../../state/useStudioProject";
import type { SelectedOverlay, StudioKeyAction } from "./studioKeyboard";

export interface KeyActionTarget {
  readonly controller: StudioProjectController;
  readonly selectedOverlay: SelectedOverlay | null;
  setSelectedOverlay(overlay: SelectedOverlay | null): void;
  togglePlay(): void;
  /** Source time of the playhead at the moment of the key press. */
  playheadSource(): number;
}

export function runKeyAction(action: StudioKeyAction, target: KeyActionTarget): void {
  const { controller, selectedOverlay } = target;
  switch (action.type) {
    case "togglePlay":
      target.togglePlay();
      return;
    case "undo":
      controller.undo();
      return;
    case "redo":
      controller.redo();
      return;
    case "splitAtPlayhead":
      controller.splitAt(target.playheadSource());
      return;
    case "moveSegment":
      controller.moveSelectedSegment(action.delta);
      return;
    case "nudgeOverlay":
      if (selectedOverlay) nudgeOverlay(controller, selectedOverlay, action.dx, action.dy);
      return;
    case "clearOverlaySelection":
      target.setSelectedOverlay(null);
      return;
    case "removeOverlay":
      if (selectedOverlay) controller.removeOverlay(selectedOverlay.kind, selectedOverlay.id);
      target.setSelectedOverlay(null);
      return;
    case "deleteSegment":
      controller.deleteSelectedSegment();
      return;
  }
}

/** One recorded edit per press; the model keeps the anchor inside the frame. */
function nudgeOverlay(controller: StudioProjectController, selected: SelectedOverlay, dx: number, dy: number): void {
  const project = controller.project;
  if (!project) return;
  const overlay = overlaysOf(project, selected.kind).find((candidate) => candidate.id === selected.id);
  if (!overlay) return;
  const position: { x?: number; y?: number } = {};
  if (dx !== 0) position.x = overlay.x + dx;
  if (dy !== 0) position.y = overlay.y + dy;
  controller.updateOverlayPosition(selected.kind, selected.id, position);
}
