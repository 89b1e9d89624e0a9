// Layer platform, the bottom of the front end: the host bridge and its wrappers,
// the platform word, the theme, the window roles and labels, and the bridge's
// test fake. It imports nothing of the front end's other layers.
//
// The host injects `window.__KAVIO_BRIDGE__` into every page before the page's
// own script runs. This file only describes it and finds it; the wrappers that
// the rest of the front end uses live next to it (host.ts, platform.ts, ...).

export type PhysicalPosition = { x: number; y: number };
export type PhysicalSize = { width: number; height: number };

export type MonitorInfo = {
  name: string;
  position: PhysicalPosition;
  size: PhysicalSize;
  /** The monitor's area without panels and docks, physical pixels. */
  workArea: { position: PhysicalPosition; size: PhysicalSize };
  scaleFactor: number;
};

export type WindowSize = { width: number; height: number; unit: "logical" | "physical" };

/** Operations on one window, the capability every window has. All answer asynchronously. */
export interface ShellWindow {
  readonly label: string;
  outerPosition(): Promise<PhysicalPosition>;
  innerPosition(): Promise<PhysicalPosition>;
  innerSize(): Promise<PhysicalSize>;
  outerSize(): Promise<PhysicalSize>;
  scaleFactor(): Promise<number>;
  currentMonitor(): Promise<MonitorInfo | null>;
  isVisible(): Promise<boolean>;
  isMaximized(): Promise<boolean>;
  isFullscreen(): Promise<boolean>;
  title(): Promise<string>;
  show(): Promise<void>;
  hide(): Promise<void>;
  /**
   * Hides this window once the window labelled `shownLabel` is actually on
   * screen (the window system has put it there), or after a short while if it
   * never gets there. Answers after the hide.
   */
  hideOnceShown(shownLabel: string): Promise<void>;
  toggleMaximize(): Promise<void>;
  maximize(): Promise<void>;
  /** Leaves a maximised window at its normal size; does nothing otherwise. */
  unmaximize(): Promise<void>;
  setSize(size: WindowSize): Promise<void>;
  setPosition(position: PhysicalPosition): Promise<void>;
  setAlwaysOnTop(onTop: boolean): Promise<void>;
  setFocus(): Promise<void>;
  setFullscreen(fullscreen: boolean): Promise<void>;
  /** No-op where the platform draws no shadow of its own. */
  setShadow(shadow: boolean): Promise<void>;
  startDragging(): Promise<void>;
}

export type TrayMenuItem = { kind: "item"; id: string; text: string; enabled: boolean } | { kind: "separator" };

/** The icon shows whether a recording runs. */
export type TrayLook = "idle" | "recording" | "paused";

export type TrayOptions = {
  tooltip: string;
  menu: TrayMenuItem[];
  look: TrayLook;
  /** A left click opens the menu too (a right click always does). */
  menuOnLeftClick: boolean;
};

export interface ShellTray {
  /** Creates the tray icon on first use; later calls replace menu, tooltip and look. */
  set(options: TrayOptions): Promise<void>;
  /** Menu clicks arrive with the item's id. */
  onMenuItem(handler: (id: string) => void): () => void;
  remove(): Promise<void>;
}

export interface ShellShortcuts {
  /** Accelerators like "CommandOrControl+Shift+R". Rejects when the key is taken. */
  register(accelerator: string, handler: () => void): Promise<void>;
  unregister(accelerator: string): Promise<void>;
  unregisterAll(): Promise<void>;
  isRegistered(accelerator: string): Promise<boolean>;
}

export interface ShellOpener {
  /** Only http, https, mailto and tel addresses are opened. */
  openUrl(url: string): Promise<void>;
  openPath(path: string): Promise<void>;
  revealItemInDir(path: string): Promise<void>;
}

export interface ShellBridge {
  readonly label: string;
  /** Settles exactly once: the command's JSON result, or a rejection with its error text. */
  invoke<T = unknown>(command: string, args?: Record<string, unknown>): Promise<T>;
  /** Delivered to every listening window, the sender included. Returns the unlisten function. */
  listen<T = unknown>(event: string, handler: (payload: T) => void): () => void;
  emit(event: string, payload?: unknown): Promise<void>;
  emitTo(label: string, event: string, payload?: unknown): Promise<void>;
  /** The URL under which the host serves a local file (only inside the allowed folders). */
  fileUrl(path: string): string;
  /** The desktop's light/dark preference: "dark", "light" or "no-preference". */
  colorScheme(): Promise<string>;
  currentWindow(): ShellWindow;
  windowByLabel(label: string): ShellWindow;
  tray: ShellTray;
  shortcuts: ShellShortcuts;
  opener: ShellOpener;
}

declare global {
  interface Window {
    __KAVIO_BRIDGE__?: ShellBridge;
  }
}

export function shellBridge(): ShellBridge | undefined {
  return typeof window === "undefined" ? undefined : window.__KAVIO_BRIDGE__;
}
