// The presenter bubble itself: the mirrored camera, or a placeholder, in a
// round or rounded-square frame. The bubble window shows it embedded; the
// recorder page's preview places it on its stage.
import {
  bubbleElementSizeRem,
  bubbleFrameClassName,
  PREVIEW_BUBBLE_BASE_REM,
  WINDOW_BUBBLE_BASE_REM,
} from "../compositor/geometry";
import type { BubblePosition, BubbleShape, BubbleStyle } from "../preferences/preferences";
import { BubblePlaceholder } from "./BubblePlaceholder";
import { BubbleResizeHandle } from "./BubbleResizeHandle";
import { BubbleVideo } from "./BubbleVideo";
import type { PlaceholderKind } from "./bubbleView";
import "./camera-bubble.css";

export type CameraBubbleVariant = "embedded" | "stage";

export type CameraBubbleProps = {
  stream: MediaStream | null;
  position: BubblePosition;
  /** Whether the camera is meant to be on; a stream is shown only then. */
  cameraOn: boolean;
  bubbleStyle: BubbleStyle;
  bubbleShape: BubbleShape;
  size: number;
  filter?: string | null;
  resizable?: boolean;
  placeholder: PlaceholderKind;
  variant: CameraBubbleVariant;
  onSizeChange?: (size: number) => void;
};

/** At this width and below there is no room for the placeholder's caption. */
const COMPACT_BUBBLE_REM = 5.5;

export function CameraBubble({
  stream,
  position,
  cameraOn,
  bubbleStyle,
  bubbleShape,
  size,
  filter = null,
  resizable = false,
  placeholder,
  variant,
  onSizeChange,
}: CameraBubbleProps) {
  const sideRem = bubbleElementSizeRem(size, variant === "stage" ? PREVIEW_BUBBLE_BASE_REM : WINDOW_BUBBLE_BASE_REM);
  const compact = sideRem <= COMPACT_BUBBLE_REM;
  return (
    <div
      className={`${bubbleFrameClassName(bubbleShape, bubbleStyle)} bubble-frame--${variant}`}
      data-position={position}
      style={{ width: `${sideRem}rem`, height: `${sideRem}rem` }}
    >
      <div className="bubble-frame-inner">
        {stream && cameraOn ? (
          <BubbleVideo stream={stream} filter={filter} />
        ) : (
          <BubblePlaceholder kind={placeholder} compact={compact} />
        )}
      </div>
      {resizable && onSizeChange && <BubbleResizeHandle position={position} size={size} onSizeChange={onSizeChange} />}
    </div>
  );
}
