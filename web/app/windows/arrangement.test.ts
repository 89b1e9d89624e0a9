import { afterEach, describe, expect, it, vi } from "vitest";
import { installFakeBridge, uninstallFakeBridge } from "../../platform/testing/fakeBridge";
import {
  arrangementCase,
  syncRecordingWindows,
  WindowChain,
  type ArrangementContext,
  type ArrangementInputs,
} from "./arrangement";
import { forgetBubblePosition, restoreMainWindow } from "./windowHelpers";

afterEach(async () => {
  await restoreMainWindow();
  forgetBubblePosition();
  uninstallFakeBridge();
});

const inputs = (fields: Partial<ArrangementInputs>): ArrangementInputs => ({
  state: "recording",
  bubblePosition: "bottom-right",
  bubbleSize: 0.28,
  recordingLayout: "screen",
  showBubbleOverlay: true,
  showRecordingHub: false,
  source: "screen",
  ...fields,
});

describe("arrangement by state", () => {
  it.each([
    [{ state: "idle" }, "idle"],
    [{ state: "idle", source: "webcam" }, "idle"],
    [{ state: "preparing" }, "preparing"],
    [{ state: "preparing", showRecordingHub: true }, "preparing"],
    [{ state: "preparing", source: "webcam" }, "webcam"],
    [{ state: "countdown" }, "pill"],
    [{ state: "recording", showRecordingHub: true }, "floating-bubble"],
    [{ state: "paused", showRecordingHub: true }, "floating-bubble"],
    [{ state: "recording", showRecordingHub: true, showBubbleOverlay: false }, "pill"],
    [{ state: "recording", showRecordingHub: true, recordingLayout: "webcam" }, "webcam"],
    [{ state: "countdown", source: "webcam" }, "webcam"],
  ] as const)("%o arranges %s", (fields, expected) => {
    expect(arrangementCase(inputs(fields))).toBe(expected);
  });
});

function context(superseded = () => false) {
  return {
    isSuperseded: superseded,
    publishLatestStatus: vi.fn(),
    setFloatingControlsUnavailable: vi.fn(),
    setBubbleWindowOnScreen: vi.fn(),
  } satisfies ArrangementContext;
}

describe("syncRecordingWindows", () => {
  it("shows the bubble, publishes to it, then parks the main window", async () => {
    const fake = installFakeBridge({
      windows: { main: { visible: true }, "control-pill": { visible: true }, "bubble-preview": {} },
    });
    const ctx = context();
    await syncRecordingWindows(inputs({ showRecordingHub: true }), ctx);
    expect(fake.windows["control-pill"].visible).toBe(false);
    expect(fake.windows["bubble-preview"].visible).toBe(true);
    expect(fake.windows.main.position).toEqual({ x: -32000, y: -32000 });
    expect(ctx.publishLatestStatus).toHaveBeenCalledTimes(1);
    expect(ctx.setFloatingControlsUnavailable).toHaveBeenCalledWith(false);
  });

  it.each([
    [
      "hiding the bubble",
      { "control-pill": {}, "bubble-preview": { visible: true } },
      { showRecordingHub: true, showBubbleOverlay: false },
      ["control-pill.show", "bubble-preview.hideOnceShown(control-pill)", "bubble painted: true"],
    ],
    [
      "showing it again",
      { "control-pill": { visible: true }, "bubble-preview": {} },
      { showRecordingHub: true },
      ["bubble painted: false", "bubble-preview.show", "control-pill.hideOnceShown(bubble-preview)"],
    ],
  ] as const)(
    "%s: one floating control is always on screen and the video never has two bubbles",
    async (_case, floating, fields, order) => {
      const fake = installFakeBridge({ windows: { main: { visible: true }, ...floating } });
      const ctx = context();
      ctx.setBubbleWindowOnScreen.mockImplementation((onScreen: boolean) =>
        fake.windowCalls.push({ label: "bubble painted", operation: String(!onScreen) }),
      );
      await syncRecordingWindows(inputs({ state: "recording", ...fields }), ctx);
      const steps = fake.windowCalls
        .map((call) =>
          call.label === "bubble painted"
            ? `bubble painted: ${call.operation}`
            : call.operation === "hideOnceShown"
              ? `${call.label}.hideOnceShown(${String(call.argument)})`
              : `${call.label}.${call.operation}`,
        )
        .filter((step) => order.includes(step as never));
      expect(steps).toEqual(order);
    },
  );

  it("without a pill window restores the main window and reports the controls unavailable", async () => {
    const fake = installFakeBridge({
      windows: { main: { visible: true, position: { x: 50, y: 60 } }, "bubble-preview": {} },
    });
    const ctx = context();
    const logged = vi.spyOn(console, "error").mockImplementation(() => {});
    await syncRecordingWindows(inputs({ state: "recording" }), ctx);
    expect(logged).toHaveBeenCalledWith("Could not show recording controls", expect.any(Error));
    expect(ctx.setFloatingControlsUnavailable).toHaveBeenCalledWith(true);
    expect(fake.windows.main).toMatchObject({
      visible: true,
      position: { x: 50, y: 60 },
      size: { width: 900, height: 680 },
    });
    logged.mockRestore();
  });

  it("stops at the marked point once superseded and leaves the flag alone", async () => {
    const fake = installFakeBridge({ windows: { main: { visible: true }, "control-pill": {}, "bubble-preview": {} } });
    const ctx = context(() => true);
    await syncRecordingWindows(inputs({ state: "recording" }), ctx);
    expect(fake.windows["control-pill"].visible).toBe(true);
    expect(fake.windows.main.position).not.toEqual({ x: -32000, y: -32000 });
    expect(ctx.setFloatingControlsUnavailable).not.toHaveBeenCalled();
  });

  it("returns every window to its idle place", async () => {
    const fake = installFakeBridge({
      windows: {
        main: { visible: true, fullscreen: true },
        "control-pill": { visible: true },
        "bubble-preview": { visible: true },
      },
    });
    await syncRecordingWindows(inputs({ state: "idle" }), context());
    expect(fake.windows["control-pill"].visible).toBe(false);
    expect(fake.windows["bubble-preview"].visible).toBe(false);
    expect(fake.windows.main).toMatchObject({ visible: true, fullscreen: false, size: { width: 900, height: 680 } });
  });
});

describe("window chain", () => {
  it("runs tasks one after another and skips those superseded before they start", async () => {
    const chain = new WindowChain();
    const log: string[] = [];
    let release!: () => void;
    const first = chain.enqueue(async (isSuperseded) => {
      log.push("first starts");
      await new Promise<void>((resolve) => (release = resolve));
      log.push(`first ends, superseded ${isSuperseded()}`);
    });
    await vi.waitFor(() => expect(log).toEqual(["first starts"]));
    void chain.enqueue(async () => void log.push("second runs"));
    const last = chain.enqueue(async (isSuperseded) => void log.push(`third runs, superseded ${isSuperseded()}`));
    release();
    await Promise.all([first, last]);
    expect(log).toEqual(["first starts", "first ends, superseded true", "third runs, superseded false"]);
  });

  it("goes on after a task fails", async () => {
    const chain = new WindowChain();
    const ran = vi.fn();
    void chain.enqueue(async () => {
      throw new Error("boom");
    });
    await chain.enqueue(async () => ran());
    expect(ran).toHaveBeenCalled();
  });
});
