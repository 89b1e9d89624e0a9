// Sizes and places of the floating windows, pure arithmetic on what the shell
// reports (physical pixels) so the numbers can be checked without a host.
import { normalizeBubbleSize } from "../../recorder/preferences/preferences";
import type { MonitorInfo, PhysicalPosition } from "../../platform/bridge";

export const CONTROL_PILL_SIZE = { width: 440, height: 104 } as const;
/** Logical pixels between the pill and the bottom of the work area. */
export const CONTROL_PILL_BOTTOM_GAP = 16;

/** Physical pixels between the bubble window and the monitor's edges. */
export const BUBBLE_WINDOW_MARGIN = 24;
/** Extra physical pixels below the top edge, clear of a top panel or menu bar. */
export const BUBBLE_WINDOW_TOP_OFFSET = 28;

/** The main window during a recording: tiny and far off every screen, but still running. */
export const PARKED_MAIN_WINDOW = { width: 8, height: 8, x: -32000, y: -32000 } as const;
export const DEFAULT_MAIN_WINDOW_SIZE = { width: 900, height: 680 } as const;

/** The bubble at 0.28 sits in a window of 176 logical pixels; other sizes scale with it. */
const REFERENCE_BUBBLE_SIZE = 0.28;
const REFERENCE_BUBBLE_WINDOW_SIDE = 176;

export function bubbleWindowSize(size: unknown): number {
  return Math.round((normalizeBubbleSize(size) / REFERENCE_BUBBLE_SIZE) * REFERENCE_BUBBLE_WINDOW_SIDE);
}

type Area = MonitorInfo["workArea"];

/** Centred at the bottom of the work area, never above its top-left corner. */
export function controlPillPosition(workArea: Area, scaleFactor: number): PhysicalPosition {
  const { position, size } = workArea;
  const width = CONTROL_PILL_SIZE.width * scaleFactor;
  const height = CONTROL_PILL_SIZE.height * scaleFactor;
  const gap = CONTROL_PILL_BOTTOM_GAP * scaleFactor;
  return {
    x: Math.round(position.x + Math.max(0, (size.width - width) / 2)),
    y: Math.round(position.y + Math.max(0, size.height - height - gap)),
  };
}

/** Whether a window at `position` is still where parkMainWindow put it. */
export function isParked(position: PhysicalPosition): boolean {
  return position.x <= PARKED_MAIN_WINDOW.x / 2 && position.y <= PARKED_MAIN_WINDOW.y / 2;
}

/** The default-sized main window in the middle of the work area, never above its top-left corner. */
export function centredMainWindowPosition(workArea: Area, scaleFactor: number): PhysicalPosition {
  const { position, size } = workArea;
  const width = DEFAULT_MAIN_WINDOW_SIZE.width * scaleFactor;
  const height = DEFAULT_MAIN_WINDOW_SIZE.height * scaleFactor;
  return {
    x: Math.round(position.x + Math.max(0, (size.width - width) / 2)),
    y: Math.round(position.y + Math.max(0, (size.height - height) / 2)),
  };
}

/**
 * The corner of the whole monitor named by the position. The work area is not
 * used: the clearance already keeps a bottom bubble above the task bar or dock.
 */
export function bubbleWindowPosition(
  monitor: Pick<MonitorInfo, "position" | "size" | "scaleFactor">,
  bubblePosition: string,
  size: unknown,
  bottomClearance: number,
): PhysicalPosition {
  const side = bubbleWindowSize(size) * monitor.scaleFactor;
  const { x: left, y: top } = monitor.position;
  const { width, height } = monitor.size;
  const x = bubblePosition.endsWith("right") ? left + width - side - BUBBLE_WINDOW_MARGIN : left + BUBBLE_WINDOW_MARGIN;
  const y = bubblePosition.startsWith("bottom")
    ? top + height - side - BUBBLE_WINDOW_MARGIN - bottomClearance
    : top + BUBBLE_WINDOW_MARGIN + BUBBLE_WINDOW_TOP_OFFSET;
  return { x: Math.round(x), y: Math.round(y) };
}
