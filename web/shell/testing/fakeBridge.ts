// A stand-in for the host's bridge in tests: answers commands from a table and
// records what the page asked for.
import type { ShellBridge } from "../bridge";

/** A command's answer; throwing (or rejecting) makes the command fail with that text. */
export type FakeCommand = (args: Record<string, unknown>) => unknown;

export type Invocation = { command: string; args: Record<string, unknown> };

export type FakeBridge = {
  bridge: ShellBridge;
  invocations: Invocation[];
  openedUrls: string[];
  /** Invocations of one command, for assertions. */
  argsOf(command: string): Record<string, unknown>[];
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

export function installFakeBridge({
  label = "main",
  commands = {},
}: { label?: string; commands?: Record<string, FakeCommand> } = {}): FakeBridge {
  const invocations: Invocation[] = [];
  const openedUrls: string[] = [];
  const listeners = new Map<string, Set<(payload: unknown) => void>>();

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
      listeners.get(event)?.forEach((handler) => handler(payload));
    },
    emitTo: notFaked("emitTo"),
    fileUrl: fakeFileUrl,
    currentWindow: notFaked("currentWindow"),
    windowByLabel: notFaked("windowByLabel"),
    tray: {
      set: notFaked("tray.set"),
      onMenuItem: notFaked("tray.onMenuItem"),
      remove: notFaked("tray.remove"),
    },
    shortcuts: {
      register: notFaked("shortcuts.register"),
      unregister: notFaked("shortcuts.unregister"),
      unregisterAll: notFaked("shortcuts.unregisterAll"),
      isRegistered: notFaked("shortcuts.isRegistered"),
    },
    opener: {
      async openUrl(url: string) {
        openedUrls.push(url);
      },
      openPath: notFaked("opener.openPath"),
      revealItemInDir: notFaked("opener.revealItemInDir"),
    },
  };

  window.__KAVIO_BRIDGE__ = bridge;
  return {
    bridge,
    invocations,
    openedUrls,
    argsOf: (command) => invocations.filter((call) => call.command === command).map((call) => call.args),
  };
}

export function uninstallFakeBridge(): void {
  delete window.__KAVIO_BRIDGE__;
}
