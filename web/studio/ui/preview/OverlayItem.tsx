import type { CSSProperties, KeyboardEvent, PointerEvent, ReactNode } from "react";
import type { Overlay } from "../../model/types";

interface OverlayItemProps {
  readonly overlay: Overlay;
  readonly label: string;
  readonly selected: boolean;
  /** Elements and media layers carry their own size factor. */
  readonly scale?: number;
  readonly onPointerDown: (event: PointerEvent<HTMLElement>) => void;
  readonly onPointerMove: (event: PointerEvent<HTMLElement>) => void;
  readonly onPointerEnd: (event: PointerEvent<HTMLElement>) => void;
  readonly onSelect: () => void;
  readonly children: ReactNode;
}

/** One overlay centred on its anchor; it is selected by a press and dragged from there. */
export function OverlayItem({
  overlay,
  label,
  selected,
  scale = 100,
  onPointerDown,
  onPointerMove,
  onPointerEnd,
  onSelect,
  children,
}: OverlayItemProps) {
  const style: CSSProperties = {
    left: `${overlay.x}%`,
    top: `${overlay.y}%`,
    transform: `translate(-50%, -50%) scale(${scale / 100})`,
  };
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
      style={style}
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
