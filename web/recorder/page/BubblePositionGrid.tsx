import { BUBBLE_POSITION_OPTIONS } from "../preferences/options";
import type { BubblePosition } from "../preferences/preferences";

type BubblePositionGridProps = {
  position: BubblePosition;
  onChoose: (position: BubblePosition) => void;
};

/** Four cells laid out like the frame's corners, each with a dot in its own corner. */
export function BubblePositionGrid({ position, onChoose }: BubblePositionGridProps) {
  return (
    <div className="bubble-position-grid" role="group" aria-label="Bubble position">
      {BUBBLE_POSITION_OPTIONS.map((option) => (
        <button
          key={option.value}
          type="button"
          className="bubble-position-cell"
          data-corner={option.value}
          aria-label={option.label}
          aria-pressed={option.value === position}
          onClick={() => onChoose(option.value)}
        >
          <span className="bubble-position-dot" aria-hidden="true" />
        </button>
      ))}
    </div>
  );
}
