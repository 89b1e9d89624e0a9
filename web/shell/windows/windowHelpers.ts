// Sizing, placing, showing, hiding and parking the application's windows
// around a recording. They run in the main window, except the resize that the
// bubble window does for itself while the user resizes the bubble. None of
// them creates or closes a window: the host made all three at start-up.
import { DEFAULT_BUBBLE_SIZE } from "../../recorder/preferences/preferences";
import { shellBridge, type ShellWindow } from "../bridge";
import { errorText } from "../host";
import { bubbleBottomClearance, getPlatform, type Platform } from "../platform";
import {
  bubbleWindowPosition,
  bubbleWindowSize,
  centredMainWindowPosition,
  CONTROL_PILL_SIZE,
  controlPillPosition,
  DEFAULT_MAIN_WINDOW_SIZE,
  isParked,
  PARKED_MAIN_WINDOW,
} from "./geometry";

export const MAIN_WINDOW_LABEL = "main";
export const CONTROL_PILL_LABEL = "control-pill";
export const BUBBLE_WINDOW_LABEL = "bubble-preview";

export const PILL_UNAVAILABLE = "Recording controls window is unavailable";
export const BUBBLE_UNAVAILABLE = "Recording bubble window is unavailable";
export const WEBCAM_UNAVAILABLE = "Webcam overlay window is unavailable";

/** The host's answer to an operation on a label it has no window for. */
const MISSING_WINDOW_ERROR = "no window with label";

type Geometry = { width: number; height: number; x: number; y: number };

// Main-window state that outlives one arrangement.
let rememberedBubblePosition: { x: number; y: number } | null = null;
let savedMainGeometry: Geometry | null = null;

type LocatedWindow = { window: ShellWindow; visible: boolean };

/**
 * The bridge hands out a handle for any label; whether the host has such a
 * window shows only when it is asked something, so visibility is the probe.
 */
async function locateWindow(label: string): Promise<LocatedWindow | null> {
  const bridge = shellBridge();
  if (!bridge) return null;
  const window = bridge.windowByLabel(label);
  try {
    return { window, visible: await window.isVisible() };
  } catch (error) {
    if (errorText(error).startsWith(MISSING_WINDOW_ERROR)) return null;
    throw error;
  }
}

async function requireWindow(label: string, unavailable: string): Promise<LocatedWindow> {
  const located = await locateWindow(label);
  if (!located) throw new Error(unavailable);
  return located;
}

/** Without an answer the "other" column applies, as for any unknown system. */
async function platformOrOther(): Promise<Platform> {
  return getPlatform().catch((): Platform => "linux");
}

async function currentMonitor() {
  return shellBridge()?.currentWindow().currentMonitor() ?? null;
}

// Outside the host there are no floating windows either: the "unavailable"
// failures then turn on the main window's own recording controls.
export async function showControlPill(): Promise<void> {
  const { window: pill, visible } = await requireWindow(CONTROL_PILL_LABEL, PILL_UNAVAILABLE);
  await pill.setSize({ ...CONTROL_PILL_SIZE, unit: "logical" });
  // A visible pill stays where the user dragged it.
  if (!visible) {
    const monitor = await currentMonitor();
    if (monitor) await pill.setPosition(controlPillPosition(monitor.workArea, monitor.scaleFactor));
  }
  await pill.setAlwaysOnTop(true);
  await pill.show();
}

export async function hideControlPill(): Promise<void> {
  const located = await locateWindow(CONTROL_PILL_LABEL);
  await located?.window.hide();
}

export async function resizeBubbleWindow(window: ShellWindow, size: unknown): Promise<void> {
  const side = bubbleWindowSize(size);
  await window.setSize({ width: side, height: side, unit: "logical" });
  // The bubble draws its own shadow; a window shadow would frame the transparent square.
  await window.setShadow(false).catch(() => {});
}

/** The bubble window resizing itself while the user resizes the bubble. */
export async function resizeBubbleWindowTo(size: number): Promise<void> {
  const located = await locateWindow(BUBBLE_WINDOW_LABEL);
  if (located) await resizeBubbleWindow(located.window, size);
}

export async function placeBubbleWindow(
  position: string,
  size: number = DEFAULT_BUBBLE_SIZE,
): Promise<void> {
  const located = await locateWindow(BUBBLE_WINDOW_LABEL);
  const monitor = located ? await currentMonitor() : null;
  if (!located || !monitor) return;
  const clearance = bubbleBottomClearance(await platformOrOther());
  await resizeBubbleWindow(located.window, size);
  await located.window.setPosition(bubbleWindowPosition(monitor, position, size, clearance));
}

export async function showBubbleWindow(
  position: string,
  size: number = DEFAULT_BUBBLE_SIZE,
): Promise<void> {
  const { window: bubble, visible } = await requireWindow(BUBBLE_WINDOW_LABEL, BUBBLE_UNAVAILABLE);
  if (visible) {
    // A live size change: the window stays where it is.
    await resizeBubbleWindow(bubble, size);
  } else if (rememberedBubblePosition) {
    await resizeBubbleWindow(bubble, size);
    await bubble.setPosition(rememberedBubblePosition);
  } else {
    await placeBubbleWindow(position, size);
  }
  await bubble.setAlwaysOnTop(true);
  await bubble.show();
}

/**
 * Remembers where the user left the bubble before hiding it. Only a bubble
 * that is on screen has a place worth keeping: a hidden window still sits
 * where the host created it, and reusing that would keep the next recording's
 * bubble from its corner.
 */
export async function hideBubbleWindow(): Promise<void> {
  const located = await locateWindow(BUBBLE_WINDOW_LABEL);
  if (!located) return;
  if (located.visible) {
    try {
      rememberedBubblePosition = await located.window.outerPosition();
    } catch {
      // Without the position the bubble simply starts at its corner next time.
    }
  }
  await located.window.hide();
}

export function forgetBubblePosition(): void {
  rememberedBubblePosition = null;
}

export async function parkMainWindow(): Promise<void> {
  const located = await locateWindow(MAIN_WINDOW_LABEL);
  if (!located) return;
  const main = located.window;
  await main.setFullscreen(false);
  if (!savedMainGeometry) {
    try {
      // The size is set back as the inner size, so the inner size is what is kept;
      // keeping the outer one would grow a decorated window by its frame each time.
      const [size, position] = await Promise.all([main.innerSize(), main.outerPosition()]);
      savedMainGeometry = { ...size, ...position };
    } catch {
      // Nothing saved: the restore falls back to the default size in place.
    }
  }
  await main.setSize({ width: PARKED_MAIN_WINDOW.width, height: PARKED_MAIN_WINDOW.height, unit: "logical" });
  await main.setPosition({ x: PARKED_MAIN_WINDOW.x, y: PARKED_MAIN_WINDOW.y });
  // Hidden, the window's page could be throttled: the recording runs in it.
  await main.show();
}

export async function restoreMainWindow(): Promise<void> {
  const located = await locateWindow(MAIN_WINDOW_LABEL);
  if (!located) return;
  const main = located.window;
  await main.setFullscreen(false);
  if (savedMainGeometry) {
    const { width, height, x, y } = savedMainGeometry;
    await main.setSize({ width, height, unit: "physical" });
    await main.setPosition({ x, y });
    savedMainGeometry = null;
  } else {
    await main.setSize({ ...DEFAULT_MAIN_WINDOW_SIZE, unit: "logical" });
    // Still parked with no place saved: the page that parked it was loaded
    // again (its renderer died mid-recording). Back to the middle of the screen.
    if (isParked(await main.outerPosition())) {
      // Off every screen the window has no monitor: the top-left corner gives it one.
      await main.setPosition({ x: 0, y: 0 });
      const monitor = await main.currentMonitor();
      if (monitor) await main.setPosition(centredMainWindowPosition(monitor.workArea, monitor.scaleFactor));
    }
  }
  await main.show();
  await main.setFocus();
}

export async function showWebcamFullscreen(): Promise<void> {
  const { window: main } = await requireWindow(MAIN_WINDOW_LABEL, WEBCAM_UNAVAILABLE);
  await main.setFullscreen(true);
  await main.show();
  await main.setFocus();
}
