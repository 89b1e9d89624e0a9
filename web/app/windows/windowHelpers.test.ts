import { afterEach, beforeEach, describe, expect, it } from "vitest";
import {
  installFakeBridge,
  uninstallFakeBridge,
  type FakeBridge,
  type FakeBridgeOptions,
} from "../../platform/testing/fakeBridge";
import {
  forgetBubblePosition,
  hideBubbleWindow,
  parkMainWindow,
  restoreMainWindow,
  showBubbleWindow,
  showControlPill,
  showWebcamFullscreen,
} from "./windowHelpers";

let fake: FakeBridge;

function install(windows: FakeBridgeOptions["windows"]) {
  fake = installFakeBridge({
    label: "main",
    windows,
    commands: { get_platform: () => "windows" },
  });
}

beforeEach(() => install({ main: { visible: true }, "control-pill": {}, "bubble-preview": {} }));

afterEach(async () => {
  // Clears the geometry and bubble place the helpers keep between calls.
  await restoreMainWindow();
  forgetBubblePosition();
  uninstallFakeBridge();
});

describe("control pill", () => {
  it("is sized, centred at the bottom of the work area, kept on top and shown", async () => {
    await showControlPill();
    expect(fake.windows["control-pill"]).toMatchObject({
      visible: true,
      alwaysOnTop: true,
      size: { width: 440, height: 104 },
      position: { x: 740, y: 920 },
    });
  });

  // The operations go out together; a show sent before the placing would flash the window elsewhere.
  it.each([
    ["pill", showControlPill, "control-pill"],
    ["bubble", () => showBubbleWindow("bottom-right", 0.28), "bubble-preview"],
  ] as const)("the %s is sized and placed before it shows", async (_name, show, label) => {
    await show();
    const operations = fake.windowCalls.filter((call) => call.label === label).map((call) => call.operation);
    const shownAt = operations.indexOf("show");
    expect(shownAt).toBeGreaterThan(operations.lastIndexOf("setSize"));
    expect(shownAt).toBeGreaterThan(operations.lastIndexOf("setPosition"));
    expect(shownAt).toBeGreaterThan(operations.lastIndexOf("setAlwaysOnTop"));
  });

  it("stays where the user dragged it while visible", async () => {
    fake.windows["control-pill"].visible = true;
    fake.windows["control-pill"].position = { x: 5, y: 6 };
    await showControlPill();
    expect(fake.windows["control-pill"].position).toEqual({ x: 5, y: 6 });
  });

  it("fails when the host has no pill window", async () => {
    install({ main: {} });
    await expect(showControlPill()).rejects.toThrow("Recording controls window is unavailable");
  });
});

describe("bubble window", () => {
  it("starts at its corner", async () => {
    await showBubbleWindow("bottom-right", 0.28);
    expect(fake.windows["bubble-preview"]).toMatchObject({
      visible: true,
      alwaysOnTop: true,
      size: { width: 176, height: 176 },
      position: { x: 1720, y: 832 },
    });
  });

  it("resizes a visible bubble without moving it", async () => {
    await showBubbleWindow("bottom-right", 0.28);
    fake.windows["bubble-preview"].position = { x: 300, y: 400 };
    await showBubbleWindow("bottom-right", 0.46);
    expect(fake.windows["bubble-preview"]).toMatchObject({
      size: { width: 289, height: 289 },
      position: { x: 300, y: 400 },
    });
  });

  it("comes back where the user left it until the position is forgotten", async () => {
    await showBubbleWindow("bottom-right");
    fake.windows["bubble-preview"].position = { x: 300, y: 400 };
    await hideBubbleWindow();
    await showBubbleWindow("bottom-right");
    expect(fake.windows["bubble-preview"].position).toEqual({ x: 300, y: 400 });

    await hideBubbleWindow();
    forgetBubblePosition();
    await showBubbleWindow("top-left");
    expect(fake.windows["bubble-preview"].position).toEqual({ x: 24, y: 52 });
  });

  it("does not take the place of a window that was never shown as the user's choice", async () => {
    fake.windows["bubble-preview"].position = { x: 870, y: 450 };
    await hideBubbleWindow();
    await showBubbleWindow("bottom-right");
    expect(fake.windows["bubble-preview"].position).toEqual({ x: 1720, y: 832 });
  });

  it("is hidden even when its position cannot be read", async () => {
    fake = installFakeBridge({
      windows: { main: {}, "bubble-preview": { visible: true } },
      failingWindowOperations: ["bubble-preview.outerPosition"],
    });
    await hideBubbleWindow();
    expect(fake.windows["bubble-preview"].visible).toBe(false);
  });

  it("fails when the host has no bubble window", async () => {
    install({ main: {} });
    await expect(showBubbleWindow("bottom-right")).rejects.toThrow("Recording bubble window is unavailable");
  });
});

describe("main window", () => {
  it("parks off screen, still shown, and comes back to its old place and size", async () => {
    fake.windows.main.position = { x: 200, y: 150 };
    fake.windows.main.size = { width: 1000, height: 700 };
    await parkMainWindow();
    expect(fake.windows.main).toMatchObject({
      visible: true,
      size: { width: 8, height: 8 },
      position: { x: -32000, y: -32000 },
    });

    await parkMainWindow();
    await restoreMainWindow();
    expect(fake.windows.main).toMatchObject({
      visible: true,
      fullscreen: false,
      size: { width: 1000, height: 700 },
      position: { x: 200, y: 150 },
    });
    expect(fake.windowCalls.at(-1)).toEqual({ label: "main", operation: "setFocus" });
  });

  it("comes back maximised when it was, with its normal size kept for un-maximising", async () => {
    fake.windows.main.position = { x: 200, y: 150 };
    fake.windows.main.size = { width: 1000, height: 700 };
    await fake.bridge.windowByLabel("main").maximize();
    await parkMainWindow();
    expect(fake.windows.main).toMatchObject({ maximized: false, position: { x: -32000, y: -32000 } });

    await restoreMainWindow();
    expect(fake.windows.main).toMatchObject({ maximized: true, size: { width: 1920, height: 1040 } });
    await fake.bridge.windowByLabel("main").unmaximize();
    expect(fake.windows.main).toMatchObject({ size: { width: 1000, height: 700 }, position: { x: 200, y: 150 } });
  });

  it("brings a window still parked, with nothing saved, to the middle of its monitor", async () => {
    fake.windows.main.position = { x: -32000, y: -32000 };
    fake.windows.main.size = { width: 8, height: 8 };
    await restoreMainWindow();
    expect(fake.windows.main).toMatchObject({
      visible: true,
      size: { width: 900, height: 680 },
      // Centred on the work area, which leaves out a 40 px panel.
      position: { x: (1920 - 900) / 2, y: (1040 - 680) / 2 },
    });
  });

  it("restores to the default size in place when nothing was saved", async () => {
    fake.windows.main.position = { x: 40, y: 30 };
    fake.windows.main.size = { width: 500, height: 400 };
    await restoreMainWindow();
    expect(fake.windows.main).toMatchObject({ size: { width: 900, height: 680 }, position: { x: 40, y: 30 } });
  });

  it("goes full screen for a webcam recording and leaves it when parked", async () => {
    await showWebcamFullscreen();
    expect(fake.windows.main).toMatchObject({ fullscreen: true, visible: true });
    await parkMainWindow();
    expect(fake.windows.main.fullscreen).toBe(false);
  });

  it("has no webcam view without a main window", async () => {
    install({});
    await expect(showWebcamFullscreen()).rejects.toThrow("Webcam overlay window is unavailable");
    await expect(parkMainWindow()).resolves.toBeUndefined();
  });
});
