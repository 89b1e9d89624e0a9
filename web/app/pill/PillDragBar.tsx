import { GripHorizontal } from "lucide-react";
import { useWindowDrag } from "../../platform/useWindowDrag";

/** The pill's top line, by which the user moves the window. */
export function PillDragBar() {
  const startDrag = useWindowDrag();
  return (
    <div className="control-pill-drag" onPointerDown={startDrag}>
      <GripHorizontal size={12} aria-hidden="true" />
      <span>Kavio · drag to move</span>
    </div>
  );
}
