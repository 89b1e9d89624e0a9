// The corner handle that resizes the presenter bubble, by dragging or with the
// arrow keys. It sits at the bubble's corner that faces the frame's centre.
import { useRef, type KeyboardEvent, type PointerEvent } from "react";
import { BUBBLE_KEY_DIRECTIONS, dragResizeBubble, resizeHandleClassName, stepBubbleSize } from "../compositor/geometry";
import type { BubblePosition } from "../preferences/preferences";

type Press = { x: number; y: number; size: number };

type BubbleResizeHandleProps = {
  position: BubblePosition;
  size: number;
  onSizeChange: (size: number) => void;
};

export function BubbleResizeHandle({ position, size, onSizeChange }: BubbleResizeHandleProps) {
  const press = useRef<Press | null>(null);

  const onPointerDown = (event: PointerEvent<HTMLButtonElement>) => {
    // Not a window drag and not a text selection: a resize.
    event.preventDefault();
    event.stopPropagation();
    event.currentTarget.setPointerCapture?.(event.pointerId);
    press.current = { x: event.clientX, y: event.clientY, size };
  };

  const onPointerMove = (event: PointerEvent<HTMLButtonElement>) => {
    const start = press.current;
    if (!start) return;
    const next = dragResizeBubble(start.size, position, event.clientX - start.x, event.clientY - start.y);
    if (next !== size) onSizeChange(next);
  };

  const endPress = (event: PointerEvent<HTMLButtonElement>) => {
    press.current = null;
    if (event.currentTarget.hasPointerCapture?.(event.pointerId)) {
      event.currentTarget.releasePointerCapture(event.pointerId);
    }
  };

  const onKeyDown = (event: KeyboardEvent<HTMLButtonElement>) => {
    const direction = BUBBLE_KEY_DIRECTIONS[event.key];
    if (!direction) return;
    event.preventDefault();
    // Sent even at a bound, so the main window's stored size stays in step.
    onSizeChange(stepBubbleSize(size, direction));
  };

  return (
    <button
      type="button"
      className={resizeHandleClassName(position)}
      aria-label="Resize presenter bubble"
      title="Resize presenter bubble"
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={endPress}
      onPointerCancel={endPress}
      onKeyDown={onKeyDown}
    />
  );
}
