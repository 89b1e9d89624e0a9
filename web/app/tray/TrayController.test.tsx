import { render, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { APP_COMMAND_EVENT, RECORDING_ACTION_EVENT } from "../../recorder/protocol/types";
import { installFakeBridge, uninstallFakeBridge, type FakeBridge } from "../../platform/testing/fakeBridge";
import { TrayController } from "./TrayController";
import type { TrayInputs } from "./trayMenu";

afterEach(() => {
  uninstallFakeBridge();
  vi.restoreAllMocks();
});

const idle: TrayInputs = {
  isBusy: false,
  isRecording: false,
  isPaused: false,
  canStart: false,
  elapsed: "00:00",
  canToggleBubbleOverlay: false,
  bubbleOverlayVisible: true,
};

const HOTKEYS = [
  "CommandOrControl+Shift+R",
  "CommandOrControl+Shift+S",
  "CommandOrControl+Shift+P",
  "CommandOrControl+Shift+M",
];

function install(options: Parameters<typeof installFakeBridge>[0] = {}) {
  return installFakeBridge({ commands: { get_platform: () => "linux" }, ...options });
}

const lastTray = (fake: FakeBridge) => fake.traySets.at(-1);
const enabledItems = (fake: FakeBridge) =>
  lastTray(fake)?.menu.flatMap((item) => (item.kind === "item" && item.enabled ? [item.id] : []));
const sent = (fake: FakeBridge) =>
  fake.emitted
    .filter((entry) => entry.event === RECORDING_ACTION_EVENT || entry.event === APP_COMMAND_EVENT)
    .map((entry) => entry.payload);

describe("tray controller", () => {
  it("creates the tray with the current states and registers the four hotkeys", async () => {
    const fake = install();
    render(<TrayController {...idle} />);
    await waitFor(() => expect(fake.registeredShortcuts()).toEqual(HOTKEYS));
    expect(fake.traySets).toHaveLength(1);
    expect(lastTray(fake)).toMatchObject({ tooltip: "Kavio", look: "idle", menuOnLeftClick: true });
    // No save folder yet: Start is off from the first moment.
    expect(enabledItems(fake)).toEqual(["show-app", "open-save-folder", "quit"]);
  });

  it("catches up with inputs that changed while the tray was being created", async () => {
    const fake = install();
    const tray = window.__KAVIO_BRIDGE__!.tray;
    const createTray = tray.set;
    let changeInputs: (() => void) | null = null;
    // The save folder arrives while the host is still creating the tray.
    tray.set = (options) => {
      const created = createTray(options);
      changeInputs?.();
      changeInputs = null;
      return created;
    };
    const { rerender } = render(<TrayController {...idle} />);
    changeInputs = () => rerender(<TrayController {...idle} canStart />);
    await waitFor(() =>
      expect(enabledItems(fake)).toEqual(["start-recording", "show-app", "open-save-folder", "quit"]),
    );
  });

  it("follows the recording: enabled states, texts and the clock in the tooltip", async () => {
    const fake = install();
    const { rerender } = render(<TrayController {...idle} canStart />);
    await waitFor(() => expect(fake.registeredShortcuts()).toHaveLength(4));

    rerender(
      <TrayController
        {...idle}
        isBusy
        isPaused
        elapsed="01:02:03"
        canToggleBubbleOverlay
        bubbleOverlayVisible={false}
      />,
    );
    expect(lastTray(fake)?.tooltip).toBe("Recording 01:02:03 · Paused");
    expect(lastTray(fake)?.look).toBe("paused");
    expect(enabledItems(fake)).toEqual([
      "stop-recording",
      "toggle-pause",
      "add-chapter",
      "toggle-bubble-overlay",
      "show-app",
      "open-save-folder",
      "quit",
    ]);
    const texts = lastTray(fake)?.menu.flatMap((item) => (item.kind === "item" ? [item.text] : []));
    expect(texts).toContain("Resume Recording\tCtrl+Shift+P");
    expect(texts).toContain("Show Camera Bubble");

    const updates = fake.traySets.length;
    rerender(
      <TrayController
        {...idle}
        isBusy
        isPaused
        elapsed="01:02:03"
        canToggleBubbleOverlay
        bubbleOverlayVisible={false}
      />,
    );
    expect(fake.traySets).toHaveLength(updates);
  });

  it.each([
    ["start-recording", { command: "start-recording" }],
    ["stop-recording", { action: "finish" }],
    ["toggle-bubble-overlay", { action: "toggle-bubble-overlay" }],
    ["quit", { command: "quit" }],
  ])("menu item %s sends %o", async (id, payload) => {
    const fake = install();
    render(<TrayController {...idle} />);
    await waitFor(() => expect(fake.traySets).toHaveLength(1));
    fake.clickTrayItem(id);
    await waitFor(() => expect(sent(fake)).toEqual([payload]));
  });

  it.each([
    ["CommandOrControl+Shift+R", { command: "start-recording" }],
    ["CommandOrControl+Shift+S", { action: "finish" }],
    ["CommandOrControl+Shift+P", { action: "toggle-pause" }],
    ["CommandOrControl+Shift+M", { action: "add-chapter" }],
  ])("hotkey %s sends %o whatever the menu allows", async (accelerator, payload) => {
    const fake = install();
    render(<TrayController {...idle} isBusy />);
    await waitFor(() => expect(fake.registeredShortcuts()).toHaveLength(4));
    fake.pressShortcut(accelerator);
    await waitFor(() => expect(sent(fake)).toEqual([payload]));
  });

  it("keeps the other hotkeys when another application holds one", async () => {
    const logged = vi.spyOn(console, "error").mockImplementation(() => {});
    const fake = install({ takenShortcuts: ["CommandOrControl+Shift+M"] });
    render(<TrayController {...idle} />);
    await waitFor(() => expect(logged).toHaveBeenCalled());
    expect(fake.registeredShortcuts()).toEqual(HOTKEYS.slice(0, 3));
  });

  it("registers no hotkeys when the tray cannot be created", async () => {
    const logged = vi.spyOn(console, "error").mockImplementation(() => {});
    const fake = install({ trayFails: true });
    render(<TrayController {...idle} />);
    await waitFor(() => expect(logged).toHaveBeenCalledWith("Could not set up the tray", "no tray available"));
    expect(fake.registeredShortcuts()).toEqual([]);
  });

  it("removes tray and hotkeys with the page, also when the page goes during set-up", async () => {
    const fake = install();
    const { unmount } = render(<TrayController {...idle} />);
    await waitFor(() => expect(fake.registeredShortcuts()).toHaveLength(4));
    unmount();
    await waitFor(() => expect(fake.trayRemoved()).toBe(true));
    expect(fake.registeredShortcuts()).toEqual([]);

    const early = install();
    render(<TrayController {...idle} />).unmount();
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(early.trayRemoved() || early.traySets.length === 0).toBe(true);
    expect(early.registeredShortcuts()).toEqual([]);
  });

  it("does nothing outside the host", () => {
    expect(() => render(<TrayController {...idle} />).unmount()).not.toThrow();
  });
});
