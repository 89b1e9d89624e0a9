import type { KeyboardEvent, PointerEvent, ReactNode } from "react";
import type { Rect } from "../../model/composition";
import type { Overlay } from "../../model/types";
import { rectStyle } from "./frameStyle";

interface OverlayItemProps {
  readonly overlay: Overlay;
  readonly label: string;
  readonly selected: boolean;
  /** Where the overlay's drawing lies on the output frame. */
  readonly area: Rect;
  readonly onPointerDown: (event: PointerEvent<HTMLElement>) => void;
  readonly onPointerMove: (event: PointerEvent<HTMLElement>) => void;
  readonly onPointerEnd: (event: PointerEvent<HTMLElement>) => void;
  readonly onSelect: () => void;
  readonly children: ReactNode;
}

/** One overlay over the area its drawing covers; it is selected by a press and dragged from there. */
export function OverlayItem({
  overlay,
  label,
  selected,
  area,
  onPointerDown,
  onPointerMove,
  onPointerEnd,
  onSelect,
  children,
}: OverlayItemProps) {
  const onKeyDown = (event: KeyboardEvent<HTMLElement>) => {
    // Space stays the page's play key; Enter selects, so the arrow keys can then move it.
    if (event.key !== "Enter") return;
    event.preventDefault();
    onSelect();
  };
  return (
    <div
      className="studio-overlay"
      data-kind={overlay.kind}
      data-selected={selected || undefined}
      style={rectStyle(area)}
      role="button"
      tabIndex={0}
      aria-label={label}
      aria-pressed={selected}
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={onPointerEnd}
      onPointerCancel={onPointerEnd}
      onLostPointerCapture={onPointerEnd}
      onKeyDown={onKeyDown}
    >
      {children}
    </div>
  );
}
