import { useRef, type PointerEvent } from "react";
import type { OverlayKind } from "../../model/types";
import type { SelectedOverlay } from "../common/studioKeyboard";
import { pointerToAnchor } from "../../model/overlayPlacement";

export interface OverlayDragCallbacks {
  readonly onSelectOverlay: (overlay: SelectedOverlay) => void;
  /** Called on every pointer move; must not record history. */
  readonly onMoveOverlay: (kind: OverlayKind, id: string, x: number, y: number) => void;
  /** Called once when a drag that moved ends, to record it as one undo step. */
  readonly onDragComplete: () => void;
}

interface ActiveDrag {
  readonly overlay: SelectedOverlay;
  readonly pointerId: number;
  moved: boolean;
}

/** Pressing an overlay selects it and drags it within `layer` until the pointer is released. */
export function useOverlayDrag(layer: HTMLElement | null, callbacks: OverlayDragCallbacks) {
  const drag = useRef<ActiveDrag | null>(null);

  const start = (overlay: SelectedOverlay, event: PointerEvent<HTMLElement>) => {
    if (event.button !== 0) return;
    callbacks.onSelectOverlay(overlay);
    // Captured, the drag keeps following the pointer past the frame's edge.
    event.currentTarget.setPointerCapture(event.pointerId);
    drag.current = { overlay, pointerId: event.pointerId, moved: false };
  };

  const move = (event: PointerEvent<HTMLElement>) => {
    const active = drag.current;
    if (!active || active.pointerId !== event.pointerId || !layer) return;
    const anchor = pointerToAnchor({ x: event.clientX, y: event.clientY }, layer.getBoundingClientRect());
    active.moved = true;
    callbacks.onMoveOverlay(active.overlay.kind, active.overlay.id, anchor.x, anchor.y);
  };

  const end = (event: PointerEvent<HTMLElement>) => {
    const active = drag.current;
    if (!active || active.pointerId !== event.pointerId) return;
    drag.current = null;
    if (active.moved) callbacks.onDragComplete();
  };

  return { start, move, end };
}
