// Sizing, placing, showing, hiding and parking the application's windows
// around a recording. They run in the main window, except the resize that the
// bubble window does for itself while the user resizes the bubble. None of
// them creates or closes a window: the host made all three at start-up.
import { DEFAULT_BUBBLE_SIZE } from "../../recorder/preferences/preferences";
import { shellBridge, type ShellWindow } from "../../platform/bridge";
import { errorText } from "../../platform/host";
import { bubbleBottomClearance, getPlatform, type Platform } from "../../platform/platform";
import { BUBBLE_WINDOW_LABEL, CONTROL_PILL_LABEL, MAIN_WINDOW_LABEL } from "../../platform/windowRoles";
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

export const PILL_UNAVAILABLE = "Recording controls window is unavailable";
export const BUBBLE_UNAVAILABLE = "Recording bubble window is unavailable";
export const WEBCAM_UNAVAILABLE = "Webcam overlay window is unavailable";

/** The host's answer to an operation on a label it has no window for. */
const MISSING_WINDOW_ERROR = "no window with label";

/** The main window's place before a recording; a maximised one keeps its normal size too. */
type Geometry = { width: number; height: number; x: number; y: number; maximized: boolean };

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

/**
 * Sends window operations at once instead of one after another's answer. The
 * host carries them out in the order they were sent, so the steps keep their
 * order while the whole sequence costs one round trip: during a recording the
 * main window's page is busy and each round trip can take a large part of a
 * second.
 */
function inOrder<T extends readonly unknown[]>(...operations: T): Promise<{ -readonly [K in keyof T]: Awaited<T[K]> }> {
  return Promise.all(operations);
}

// Outside the host there are no floating windows either: the "unavailable"
// failures then turn on the main window's own recording controls.
export async function showControlPill(): Promise<void> {
  const [{ window: pill, visible }, monitor] = await Promise.all([
    requireWindow(CONTROL_PILL_LABEL, PILL_UNAVAILABLE),
    currentMonitor(),
  ]);
  // A visible pill stays where the user dragged it.
  const place =
    !visible && monitor ? [pill.setPosition(controlPillPosition(monitor.workArea, monitor.scaleFactor))] : [];
  await inOrder(
    pill.setSize({ ...CONTROL_PILL_SIZE, unit: "logical" }),
    ...place,
    pill.setAlwaysOnTop(true),
    pill.show(),
  );
}

/** A window the host does not have needs no hiding: resolves to null then. */
async function unlessMissing<T>(operations: Promise<T>): Promise<T | null> {
  try {
    return await operations;
  } catch (error) {
    if (errorText(error).startsWith(MISSING_WINDOW_ERROR)) return null;
    throw error;
  }
}

/**
 * With `onceShown`, the host hides the window only when that other window is
 * on screen, so a swap of floating windows never leaves the screen without a
 * recording control, at the cost of one round trip.
 */
function hideStep(window: ShellWindow, onceShown?: string): Promise<void> {
  return onceShown ? window.hideOnceShown(onceShown) : window.hide();
}

async function hideWindow(label: string, onceShown?: string): Promise<void> {
  const window = shellBridge()?.windowByLabel(label);
  if (window) await unlessMissing(hideStep(window, onceShown));
}

export async function hideControlPill(): Promise<void> {
  await hideWindow(CONTROL_PILL_LABEL);
}

export async function resizeBubbleWindow(window: ShellWindow, size: unknown): Promise<void> {
  const side = bubbleWindowSize(size);
  await inOrder(
    window.setSize({ width: side, height: side, unit: "logical" }),
    // The bubble draws its own shadow; a window shadow would frame the transparent square.
    window.setShadow(false).catch(() => {}),
  );
}

/** The bubble window resizing itself while the user resizes the bubble. */
export async function resizeBubbleWindowTo(size: number): Promise<void> {
  const located = await locateWindow(BUBBLE_WINDOW_LABEL);
  if (located) await resizeBubbleWindow(located.window, size);
}

export async function placeBubbleWindow(position: string, size: number = DEFAULT_BUBBLE_SIZE): Promise<void> {
  const [located, monitor, platform] = await Promise.all([
    locateWindow(BUBBLE_WINDOW_LABEL),
    currentMonitor(),
    platformOrOther(),
  ]);
  if (!located || !monitor) return;
  const clearance = bubbleBottomClearance(platform);
  await inOrder(
    resizeBubbleWindow(located.window, size),
    located.window.setPosition(bubbleWindowPosition(monitor, position, size, clearance)),
  );
}

/**
 * Shows the bubble window. With `replacing`, that window (the pill) goes in
 * the same round trip, once the bubble is on screen.
 */
export async function showBubbleWindow(
  position: string,
  size: number = DEFAULT_BUBBLE_SIZE,
  replacing?: string,
): Promise<void> {
  const { window: bubble, visible } = await requireWindow(BUBBLE_WINDOW_LABEL, BUBBLE_UNAVAILABLE);
  const showing = () => [
    bubble.setAlwaysOnTop(true),
    bubble.show(),
    ...(replacing ? [hideWindow(replacing, BUBBLE_WINDOW_LABEL)] : []),
  ];
  if (visible) {
    // A live size change: the window stays where it is.
    await inOrder(resizeBubbleWindow(bubble, size), ...showing());
  } else if (rememberedBubblePosition) {
    await inOrder(resizeBubbleWindow(bubble, size), bubble.setPosition(rememberedBubblePosition), ...showing());
  } else {
    await placeBubbleWindow(position, size);
    await inOrder(...showing());
  }
}

/**
 * Remembers where the user left the bubble before hiding it. Only a bubble
 * that is on screen has a place worth keeping: a hidden window still sits
 * where the host created it, and reusing that would keep the next recording's
 * bubble from its corner.
 */
export async function hideBubbleWindow(onceShown?: string): Promise<void> {
  const bubble = shellBridge()?.windowByLabel(BUBBLE_WINDOW_LABEL);
  if (!bubble) return;
  // Asked before the hide, so answered for the bubble as it was. Without the
  // position the bubble simply starts at its corner next time.
  const answers = await unlessMissing(
    inOrder(
      bubble.isVisible(),
      bubble.outerPosition().catch(() => null),
      hideStep(bubble, onceShown),
    ),
  );
  const [visible, position] = answers ?? [false, null];
  if (visible && position) rememberedBubblePosition = position;
}

export function forgetBubblePosition(): void {
  rememberedBubblePosition = null;
}

/** How long a window manager gets to give a window back its normal size. */
const UNMAXIMIZE_SETTLE_MS = 1_000;
const UNMAXIMIZE_POLL_MS = 25;

/**
 * Leaves maximised and waits until the window manager has given the window
 * its normal size back, so that size is what the restore uses. Parking takes
 * the window away from the manager, which then forgets the normal size.
 */
async function unmaximizeAndSettle(main: ShellWindow): Promise<void> {
  const maximizedSize = await main.innerSize();
  await main.unmaximize();
  const deadline = Date.now() + UNMAXIMIZE_SETTLE_MS;
  while (Date.now() < deadline) {
    const size = await main.innerSize();
    if (size.width !== maximizedSize.width || size.height !== maximizedSize.height) return;
    await new Promise((resolve) => setTimeout(resolve, UNMAXIMIZE_POLL_MS));
  }
}

async function readMainGeometry(main: ShellWindow): Promise<Geometry> {
  const maximized = await main.isMaximized();
  if (maximized) await unmaximizeAndSettle(main);
  // The size is set back as the inner size, so the inner size is what is kept;
  // keeping the outer one would grow a decorated window by its frame each time.
  const [size, position] = await Promise.all([main.innerSize(), main.outerPosition()]);
  return { ...size, ...position, maximized };
}

export async function parkMainWindow(): Promise<void> {
  const located = await locateWindow(MAIN_WINDOW_LABEL);
  if (!located) return;
  const main = located.window;
  await main.setFullscreen(false);
  if (!savedMainGeometry) {
    try {
      savedMainGeometry = await readMainGeometry(main);
    } catch {
      // Nothing saved: the restore falls back to the default size in place.
    }
  }
  await inOrder(
    main.setSize({ width: PARKED_MAIN_WINDOW.width, height: PARKED_MAIN_WINDOW.height, unit: "logical" }),
    main.setPosition({ x: PARKED_MAIN_WINDOW.x, y: PARKED_MAIN_WINDOW.y }),
    // Hidden, the window's page could be throttled: the recording runs in it.
    main.show(),
  );
}

export async function restoreMainWindow(): Promise<void> {
  const located = await locateWindow(MAIN_WINDOW_LABEL);
  if (!located) return;
  const main = located.window;
  await main.setFullscreen(false);
  const saved = savedMainGeometry;
  if (saved) {
    await main.setSize({ width: saved.width, height: saved.height, unit: "physical" });
    await main.setPosition({ x: saved.x, y: saved.y });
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
  // Maximised again from its normal place, so un-maximising later returns there.
  if (saved?.maximized) await main.maximize();
  await main.setFocus();
}

export async function showWebcamFullscreen(): Promise<void> {
  const { window: main } = await requireWindow(MAIN_WINDOW_LABEL, WEBCAM_UNAVAILABLE);
  await main.setFullscreen(true);
  await main.show();
  await main.setFocus();
}
