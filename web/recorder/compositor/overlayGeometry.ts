// Where the pictures the page sends to the host's own recorder go in the
// video frame, and how large they are drawn. Pure.
import type { BubblePosition } from "../preferences/preferences";
import type { BubbleBox } from "./bubbleDrawing";
import { bubbleBorderWidth, computeBubblePlacement } from "./geometry";

/** The bubble's own picture: its square plus room for the border's outer rings. */
export type BubbleOverlay = {
  /** Side of the picture; even, as the host's 4:2:0 video wants. */
  side: number;
  /** The picture's top-left corner in the frame. */
  x: number;
  y: number;
  /** The bubble within the picture. */
  box: BubbleBox;
};

// The widest border ("brand") reaches 5 px plus half its 1.5 px line beyond
// the outline; the line itself at most the border width p.
const RING_ROOM = 6;

export function bubbleOverlayFor(
  frameWidth: number,
  frameHeight: number,
  position: BubblePosition,
  size: number,
): BubbleOverlay {
  const placement = computeBubblePlacement(frameWidth, frameHeight, position, size);
  const pad = Math.ceil(RING_ROOM + bubbleBorderWidth(frameWidth));
  const side = placement.bubbleSize + 2 * pad;
  const evenSide = side + (side % 2);
  return {
    side: evenSide,
    x: placement.x - pad,
    y: placement.y - pad,
    box: { x: pad, y: pad, side: placement.bubbleSize },
  };
}

/** The camera view is sent at most this large; the host scales it to the frame. */
export const CAMERA_OVERLAY_BOUNDS = { width: 1280, height: 720 } as const;

export function cameraOverlaySize(frameWidth: number, frameHeight: number): { width: number; height: number } {
  const scale = Math.min(1, CAMERA_OVERLAY_BOUNDS.width / frameWidth, CAMERA_OVERLAY_BOUNDS.height / frameHeight);
  const even = (side: number) => Math.max(2, Math.round((side * scale) / 2) * 2);
  return { width: even(frameWidth), height: even(frameHeight) };
}
