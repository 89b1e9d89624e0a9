// A stand-in for the host's bridge in tests: answers commands from a table and
// records what the page asked for.
import type {
  MonitorInfo,
  PhysicalPosition,
  PhysicalSize,
  ShellBridge,
  ShellWindow,
  TrayOptions,
  WindowSize,
} from "../bridge";

/** A command's answer; throwing (or rejecting) makes the command fail with that text. */
export type FakeCommand = (args: Record<string, unknown>) => unknown;

export type Invocation = { command: string; args: Record<string, unknown> };

/** A window the fake host has; omitted fields take the defaults of `fakeWindowState`. */
export type FakeWindowState = {
  visible: boolean;
  position: PhysicalPosition;
  /** Outer and inner size are the same: fake windows have no frame. */
  size: PhysicalSize;
  scaleFactor: number;
  fullscreen: boolean;
  maximized: boolean;
  alwaysOnTop: boolean;
  monitor: MonitorInfo | null;
};

/** One window operation, as `label.operation` with its argument, in call order. */
export type WindowCall = { label: string; operation: string; argument?: unknown };

export type FakeBridge = {
  bridge: ShellBridge;
  invocations: Invocation[];
  openedUrls: string[];
  openedPaths: string[];
  /** Invocations of one command, for assertions. */
  argsOf(command: string): Record<string, unknown>[];
  /** Every emit, in order, with its payload. */
  emitted: { event: string; payload: unknown }[];
  windows: Record<string, FakeWindowState>;
  windowCalls: WindowCall[];
  /** Every tray.set, in order; the last one is what the tray shows. */
  traySets: TrayOptions[];
  trayRemoved: () => boolean;
  clickTrayItem(id: string): void;
  registeredShortcuts: () => string[];
  pressShortcut(accelerator: string): void;
};

/** A 1920 × 1080 monitor at scale 1 with a 40-pixel panel at the bottom. */
export const FAKE_MONITOR: MonitorInfo = {
  name: "fake-monitor",
  position: { x: 0, y: 0 },
  size: { width: 1920, height: 1080 },
  workArea: { position: { x: 0, y: 0 }, size: { width: 1920, height: 1040 } },
  scaleFactor: 1,
};

export function fakeWindowState(fields: Partial<FakeWindowState> = {}): FakeWindowState {
  return {
    visible: false,
    position: { x: 100, y: 100 },
    size: { width: 900, height: 680 },
    scaleFactor: 1,
    fullscreen: false,
    maximized: false,
    alwaysOnTop: false,
    monitor: FAKE_MONITOR,
    ...fields,
  };
}

export type FakeBridgeOptions = {
  label?: string;
  commands?: Record<string, FakeCommand>;
  /** The windows the fake host has, by label; any other label is missing, as on the host. */
  windows?: Record<string, Partial<FakeWindowState>>;
  /** Window operations (e.g. "control-pill.show") that fail. */
  failingWindowOperations?: string[];
  /** Events whose emit fails. */
  failingEvents?: string[];
  /** Accelerators another application holds. */
  takenShortcuts?: string[];
  /** tray.set fails. */
  trayFails?: boolean;
  /** What the desktop prefers, as the host reports it. */
  colorScheme?: string;
};

/** The URL form the fake gives local files, so tests can predict it. */
export function fakeFileUrl(path: string): string {
  return `kavio-file://local/${encodeURIComponent(path)}`;
}

function notFaked(member: string) {
  return (): never => {
    throw new Error(`${member} is not part of the fake bridge; extend it when a test needs it.`);
  };
}

function asErrorText(reason: unknown): string {
  return reason instanceof Error ? reason.message : String(reason);
}

// Like a window manager: maximised fills the work area, and leaving it gives
// back the size and place from before.
const normalGeometries = new WeakMap<FakeWindowState, Pick<FakeWindowState, "position" | "size">>();

function maximize(w: FakeWindowState): void {
  if (w.maximized) return;
  normalGeometries.set(w, { position: { ...w.position }, size: { ...w.size } });
  w.maximized = true;
  if (w.monitor) {
    w.position = { ...w.monitor.workArea.position };
    w.size = { ...w.monitor.workArea.size };
  }
}

function unmaximize(w: FakeWindowState): void {
  if (!w.maximized) return;
  w.maximized = false;
  const normal = normalGeometries.get(w);
  if (normal) Object.assign(w, { position: { ...normal.position }, size: { ...normal.size } });
}

function fakeWindow(
  label: string,
  windows: Record<string, FakeWindowState>,
  calls: WindowCall[],
  failing: string[],
): ShellWindow {
  // Like the host: the handle exists for any label, the operations find out.
  const op =
    <T>(operation: string, act: (state: FakeWindowState) => T) =>
    (argument?: unknown): Promise<T> => {
      calls.push(argument === undefined ? { label, operation } : { label, operation, argument });
      const state = windows[label];
      if (!state) return Promise.reject(`no window with label \`${label}\``);
      if (failing.includes(`${label}.${operation}`)) return Promise.reject(`${operation} failed`);
      return Promise.resolve(act(state));
    };
  return {
    label,
    outerPosition: op("outerPosition", (w) => ({ ...w.position })),
    innerPosition: op("innerPosition", (w) => ({ ...w.position })),
    innerSize: op("innerSize", (w) => ({ ...w.size })),
    outerSize: op("outerSize", (w) => ({ ...w.size })),
    scaleFactor: op("scaleFactor", (w) => w.scaleFactor),
    currentMonitor: op("currentMonitor", (w) => w.monitor),
    isVisible: op("isVisible", (w) => w.visible),
    isMaximized: op("isMaximized", (w) => w.maximized),
    isFullscreen: op("isFullscreen", (w) => w.fullscreen),
    title: op("title", () => label),
    show: op("show", (w) => void (w.visible = true)),
    hide: op("hide", (w) => void (w.visible = false)),
    hideOnceShown: (shownLabel: string) => op("hideOnceShown", (w) => void (w.visible = false))(shownLabel),
    toggleMaximize: op("toggleMaximize", (w) => (w.maximized ? unmaximize(w) : maximize(w))),
    maximize: op("maximize", maximize),
    unmaximize: op("unmaximize", unmaximize),
    setSize: (size: WindowSize) =>
      op("setSize", (w) => {
        const scale = size.unit === "logical" ? w.scaleFactor : 1;
        w.size = { width: Math.round(size.width * scale), height: Math.round(size.height * scale) };
      })(size),
    setPosition: (position: PhysicalPosition) =>
      op("setPosition", (w) => void (w.position = { ...position }))(position),
    setAlwaysOnTop: (onTop: boolean) => op("setAlwaysOnTop", (w) => void (w.alwaysOnTop = onTop))(onTop),
    setFocus: op("setFocus", () => undefined),
    setFullscreen: (fullscreen: boolean) => op("setFullscreen", (w) => void (w.fullscreen = fullscreen))(fullscreen),
    setShadow: (shadow: boolean) => op("setShadow", () => undefined)(shadow),
    startDragging: op("startDragging", () => undefined),
  };
}

export function installFakeBridge({
  label = "main",
  commands = {},
  windows: windowFields = {},
  failingWindowOperations = [],
  failingEvents = [],
  takenShortcuts = [],
  trayFails = false,
  colorScheme = "no-preference",
}: FakeBridgeOptions = {}): FakeBridge {
  const invocations: Invocation[] = [];
  const openedUrls: string[] = [];
  const openedPaths: string[] = [];
  const emitted: { event: string; payload: unknown }[] = [];
  const listeners = new Map<string, Set<(payload: unknown) => void>>();
  const windows: Record<string, FakeWindowState> = Object.fromEntries(
    Object.entries(windowFields).map(([windowLabel, fields]) => [windowLabel, fakeWindowState(fields)]),
  );
  const windowCalls: WindowCall[] = [];
  const traySets: TrayOptions[] = [];
  let trayRemoved = false;
  const trayHandlers = new Set<(id: string) => void>();
  const shortcuts = new Map<string, () => void>();
  const windowByLabel = (windowLabel: string) => fakeWindow(windowLabel, windows, windowCalls, failingWindowOperations);

  const bridge: ShellBridge = {
    label,
    invoke<T>(command: string, args: Record<string, unknown> = {}): Promise<T> {
      invocations.push({ command, args });
      const answer = commands[command];
      if (!answer) return Promise.reject(`unknown command ${command}`);
      // Like the host, failures arrive as plain error text.
      return Promise.resolve()
        .then(() => answer(args))
        .then(
          (result) => result as T,
          (reason: unknown) => Promise.reject(asErrorText(reason)),
        );
    },
    listen<T>(event: string, handler: (payload: T) => void) {
      const handlers = listeners.get(event) ?? new Set();
      const untyped = handler as (payload: unknown) => void;
      handlers.add(untyped);
      listeners.set(event, handlers);
      return () => handlers.delete(untyped);
    },
    async emit(event: string, payload?: unknown) {
      if (failingEvents.includes(event)) throw `emit of ${event} failed`;
      // The host sends payloads as JSON: no receiver shares the sender's objects.
      const delivered = payload === undefined ? null : JSON.parse(JSON.stringify(payload));
      emitted.push({ event, payload: delivered });
      listeners.get(event)?.forEach((handler) => handler(delivered));
    },
    emitTo: notFaked("emitTo"),
    fileUrl: fakeFileUrl,
    colorScheme: async () => colorScheme,
    currentWindow: () => windowByLabel(label),
    windowByLabel,
    tray: {
      async set(options) {
        if (trayFails) throw "no tray available";
        trayRemoved = false;
        traySets.push({ ...options, menu: options.menu.map((item) => ({ ...item })) });
      },
      onMenuItem(handler) {
        trayHandlers.add(handler);
        return () => trayHandlers.delete(handler);
      },
      async remove() {
        trayRemoved = true;
      },
    },
    shortcuts: {
      async register(accelerator, handler) {
        if (takenShortcuts.includes(accelerator)) throw `${accelerator} is taken`;
        shortcuts.set(accelerator, handler);
      },
      async unregister(accelerator) {
        shortcuts.delete(accelerator);
      },
      async unregisterAll() {
        shortcuts.clear();
      },
      async isRegistered(accelerator) {
        return shortcuts.has(accelerator);
      },
    },
    opener: {
      async openUrl(url: string) {
        openedUrls.push(url);
      },
      async openPath(path: string) {
        openedPaths.push(path);
      },
      revealItemInDir: notFaked("opener.revealItemInDir"),
    },
  };

  window.__KAVIO_BRIDGE__ = bridge;
  return {
    bridge,
    invocations,
    openedUrls,
    openedPaths,
    argsOf: (command) => invocations.filter((call) => call.command === command).map((call) => call.args),
    emitted,
    windows,
    windowCalls,
    traySets,
    trayRemoved: () => trayRemoved,
    clickTrayItem: (id) => trayHandlers.forEach((handler) => handler(id)),
    registeredShortcuts: () => [...shortcuts.keys()],
    pressShortcut: (accelerator) => shortcuts.get(accelerator)?.(),
  };
}

export function uninstallFakeBridge(): void {
  delete window.__KAVIO_BRIDGE__;
}
