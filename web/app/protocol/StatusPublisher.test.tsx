import { renderHook, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { RecordingState } from "../../recorder/controller/types";
import { DEFAULT_PREFERENCES } from "../../recorder/preferences/preferences";
import {
  installFakeBridge,
  uninstallFakeBridge,
  type FakeBridge,
  type FakeBridgeOptions,
} from "../../platform/testing/fakeBridge";
import { forgetBubblePosition, restoreMainWindow } from "../windows/windowHelpers";
import { subscribeStatus } from "../../recorder/protocol/events";
import { buildRecordingStatus } from "../../recorder/protocol/status";
import { useStatusPublisher } from "./StatusPublisher";
import { useRecordingStatusSnapshot } from "../../recorder/protocol/useRecordingStatusSnapshot";
import { RECORDING_STATUS_EVENT, type RecordingStatus } from "../../recorder/protocol/types";

afterEach(async () => {
  await restoreMainWindow();
  forgetBubblePosition();
  uninstallFakeBridge();
});

type Scene = { state: RecordingState; elapsed?: number; bubble?: boolean; overlay?: boolean };

function statusFor({ state, elapsed = 0, bubble = false, overlay = true }: Scene): RecordingStatus {
  return buildRecordingStatus(
    {
      state,
      elapsed,
      countdown: state === "countdown" ? 3 : null,
      cameraOn: bubble,
      canSwitchView: false,
      recordingLayout: "screen",
      presenterBubbleRequested: bubble,
    },
    { ...DEFAULT_PREFERENCES, presenterStyle: bubble ? "bubble" : "off", camera: bubble },
    overlay,
  );
}

function renderPublisher(first: Scene) {
  return renderHook((scene: Scene) => useStatusPublisher(scene.state, statusFor(scene)), {
    initialProps: first,
  });
}

function install(
  windows: FakeBridgeOptions["windows"] = {
    main: { visible: true, position: { x: 200, y: 100 }, size: { width: 1000, height: 700 } },
    "control-pill": {},
    "bubble-preview": {},
  },
): FakeBridge {
  return installFakeBridge({ windows, commands: { get_platform: () => "linux" } });
}

const statusesSent = (fake: FakeBridge) =>
  fake.emitted.filter((sent) => sent.event === RECORDING_STATUS_EVENT).map((sent) => sent.payload as RecordingStatus);

/** Waits until the window chain has nothing left to do. */
async function settle(fake: FakeBridge) {
  let seen = -1;
  await waitFor(async () => {
    const count = fake.windowCalls.length;
    await new Promise((resolve) => setTimeout(resolve, 5));
    if (count !== seen || fake.windowCalls.length !== count) {
      seen = count;
      throw new Error("still arranging");
    }
  });
}

describe("status publication", () => {
  it("answers a floating window that starts in the middle of a recording", async () => {
    const fake = install();
    const { rerender } = renderPublisher({ state: "recording", elapsed: 42_000 });
    rerender({ state: "recording", elapsed: 61_000 });
    await settle(fake);
    const received = vi.fn();
    await subscribeStatus(received);
    expect(received).toHaveBeenLastCalledWith(expect.objectContaining({ mode: "recording", elapsed: "01:01" }));
  });

  it("publishes every tick but arranges the windows only when they must move", async () => {
    const fake = install();
    const { rerender } = renderPublisher({ state: "recording", elapsed: 1000 });
    await settle(fake);
    const callsBefore = fake.windowCalls.length;
    rerender({ state: "recording", elapsed: 1500 });
    rerender({ state: "recording", elapsed: 2000 });
    await settle(fake);
    expect(fake.windowCalls.length).toBe(callsBefore);
    expect(
      statusesSent(fake)
        .map((status) => status.elapsed)
        .slice(-2),
    ).toEqual(["00:01", "00:02"]);
  });
});

describe("window arrangement", () => {
  it("starts idle with the main window at its default size, shown and focused", async () => {
    const fake = install();
    renderPublisher({ state: "idle" });
    await settle(fake);
    expect(fake.windows.main).toMatchObject({ visible: true, size: { width: 900, height: 680 } });
    expect(fake.windows["control-pill"].visible).toBe(false);
    expect(fake.windows["bubble-preview"].visible).toBe(false);
  });

  it("ends a burst of changes in the arrangement of the last state", async () => {
    const fake = install();
    const { rerender } = renderPublisher({ state: "idle" });
    rerender({ state: "preparing", bubble: true });
    rerender({ state: "countdown", bubble: true });
    rerender({ state: "recording", bubble: true });
    rerender({ state: "recording", bubble: true, overlay: false });
    await settle(fake);
    expect(fake.windows["control-pill"].visible).toBe(true);
    expect(fake.windows["bubble-preview"].visible).toBe(false);
    expect(fake.windows.main.position).toEqual({ x: -32000, y: -32000 });
  });

  it("swaps bubble and pill, keeps the dragged place, and starts the next recording at the corner", async () => {
    const fake = install();
    const { rerender } = renderPublisher({ state: "recording", bubble: true });
    await settle(fake);
    expect(fake.windows["bubble-preview"]).toMatchObject({ visible: true, position: { x: 1720, y: 824 } });
    expect(statusesSent(fake).at(-1)?.showRecordingHub).toBe(true);

    fake.windows["bubble-preview"].position = { x: 300, y: 200 };
    rerender({ state: "recording", bubble: true, overlay: false });
    await settle(fake);
    expect(fake.windows["bubble-preview"].visible).toBe(false);
    expect(fake.windows["control-pill"]).toMatchObject({ visible: true, position: { x: 740, y: 920 } });

    rerender({ state: "recording", bubble: true, overlay: true });
    await settle(fake);
    expect(fake.windows["bubble-preview"]).toMatchObject({ visible: true, position: { x: 300, y: 200 } });

    rerender({ state: "idle", bubble: true });
    await settle(fake);
    expect(fake.windows.main).toMatchObject({ position: { x: 200, y: 100 }, size: { width: 1000, height: 700 } });
    rerender({ state: "recording", bubble: true });
    await settle(fake);
    expect(fake.windows["bubble-preview"].position).toEqual({ x: 1720, y: 824 });
  });

  it("stop during the countdown returns every window to idle", async () => {
    const fake = install();
    const { rerender } = renderPublisher({ state: "countdown" });
    await settle(fake);
    expect(fake.windows["control-pill"].visible).toBe(true);
    rerender({ state: "idle" });
    await settle(fake);
    expect(fake.windows["control-pill"].visible).toBe(false);
    expect(fake.windows.main).toMatchObject({ visible: true, position: { x: 200, y: 100 } });
  });

  it("without a pill window turns on the main window's own controls until a later arrangement works", async () => {
    const logged = vi.spyOn(console, "error").mockImplementation(() => {});
    const fake = install({ main: { visible: true }, "bubble-preview": {} });
    const { result, rerender } = renderPublisher({ state: "recording" });
    await waitFor(() => expect(result.current.floatingControlsUnavailable).toBe(true));
    expect(fake.windows.main.position).not.toEqual({ x: -32000, y: -32000 });

    rerender({ state: "idle" });
    await waitFor(() => expect(result.current.floatingControlsUnavailable).toBe(false));
    logged.mockRestore();
  });
});

describe("status snapshot", () => {
  const controller = {
    state: "recording" as const,
    elapsed: 1000,
    countdown: null,
    cameraOn: false,
    canSwitchView: false,
    recordingLayout: "screen" as const,
    presenterBubbleRequested: false,
  };

  it("is a new object only when an input changes", () => {
    const { result, rerender } = renderHook(
      ({ elapsed }: { elapsed: number }) =>
        useRecordingStatusSnapshot({ ...controller, elapsed }, { ...DEFAULT_PREFERENCES }, true),
      { initialProps: { elapsed: 1000 } },
    );
    const first = result.current;
    rerender({ elapsed: 1000 });
    expect(result.current).toBe(first);
    rerender({ elapsed: 1500 });
    expect(result.current).not.toBe(first);
    expect(result.current).toEqual(first);
  });
});
