// The editor's keyboard shortcuts as a table from a key press and the current
// selection to one action. Pure, so every row can be checked without a page.
import type { OverlayKind } from "../../model/types";

/** The facts of a key press the table looks at. */
export interface KeyPress {
  /** `KeyboardEvent.key`: " " for Space, "ArrowLeft", "z", "Z", … */
  readonly key: string;
  readonly ctrlKey: boolean;
  readonly metaKey: boolean;
  readonly shiftKey: boolean;
  readonly altKey: boolean;
}

export interface SelectedOverlay {
  readonly kind: OverlayKind;
  readonly id: string;
}

export interface KeySelection {
  readonly overlay: SelectedOverlay | null;
  readonly segmentId: string | null;
}

export type StudioKeyAction =
  | { readonly type: "togglePlay" }
  | { readonly type: "undo" }
  | { readonly type: "redo" }
  | { readonly type: "splitAtPlayhead" }
  | { readonly type: "moveSegment"; readonly delta: -1 | 1 }
  | { readonly type: "nudgeOverlay"; readonly dx: number; readonly dy: number }
  | { readonly type: "clearOverlaySelection" }
  | { readonly type: "removeOverlay" }
  | { readonly type: "deleteSegment" };

const NUDGE_STEP = 1;
const NUDGE_STEP_WITH_SHIFT = 5;

const ARROW_DIRECTION: Readonly<Record<string, { dx: number; dy: number }>> = {
  ArrowLeft: { dx: -1, dy: 0 },
  ArrowRight: { dx: 1, dy: 0 },
  ArrowUp: { dx: 0, dy: -1 },
  ArrowDown: { dx: 0, dy: 1 },
};

/**
 * The action for a key press, or null when the editor leaves the key alone.
 * Rows are tried in order, so Alt+arrow with an overlay selected falls
 * through to the overlay nudge rather than moving the segment under it.
 */
export function keyActionFor(press: KeyPress, selection: KeySelection): StudioKeyAction | null {
  const command = press.ctrlKey || press.metaKey;
  const letter = press.key.toLowerCase();

  if (press.key === " ") return { type: "togglePlay" };
  if (command && letter === "z") return press.shiftKey ? { type: "redo" } : { type: "undo" };
  if (command && letter === "y") return { type: "redo" };
  if (!command && letter === "s") return { type: "splitAtPlayhead" };

  const direction = ARROW_DIRECTION[press.key];
  if (direction) {
    if (press.altKey && direction.dy === 0 && selection.segmentId !== null && selection.overlay === null) {
      return { type: "moveSegment", delta: direction.dx < 0 ? -1 : 1 };
    }
    if (selection.overlay === null) return null;
    const step = press.shiftKey ? NUDGE_STEP_WITH_SHIFT : NUDGE_STEP;
    return { type: "nudgeOverlay", dx: direction.dx * step, dy: direction.dy * step };
  }

  if (press.key === "Escape") return selection.overlay ? { type: "clearOverlaySelection" } : null;
  if (press.key === "Delete" || press.key === "Backspace") {
    return selection.overlay ? { type: "removeOverlay" } : { type: "deleteSegment" };
  }
  return null;
}
