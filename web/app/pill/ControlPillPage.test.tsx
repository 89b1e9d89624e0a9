import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it, vi } from "vitest";
import { DEFAULT_BUBBLE_STATUS } from "../../recorder/bubble/bubbleView";
import {
  RECORDING_ACTION_EVENT,
  RECORDING_STATUS_EVENT,
  RECORDING_STATUS_REQUEST_EVENT,
  type RecordingStatus,
} from "../../recorder/protocol/types";
import { installFakeBridge, uninstallFakeBridge, type FakeBridge } from "../../platform/testing/fakeBridge";
import { ControlPillPage } from "./ControlPillPage";

afterEach(() => uninstallFakeBridge());

const recording: RecordingStatus = {
  ...DEFAULT_BUBBLE_STATUS,
  mode: "recording",
  showControls: true,
  elapsed: "01:05",
};

async function showStatus(fake: FakeBridge, fields: Partial<RecordingStatus> | null) {
  render(<ControlPillPage />);
  // The page asks for the status as soon as it listens.
  await vi.waitFor(() => expect(fake.emitted.map((sent) => sent.event)).toContain(RECORDING_STATUS_REQUEST_EVENT));
  if (fields) await act(() => fake.bridge.emit(RECORDING_STATUS_EVENT, { ...recording, ...fields }));
}

const buttonNames = () => screen.queryAllByRole("button").map((button) => button.getAttribute("aria-label"));

describe("control pill states", () => {
  it.each([
    ["no status yet", null, "Preparing", null, []],
    ["preparing", { mode: "preparing", showControls: false }, "Preparing", null, []],
    [
      "countdown 3",
      { mode: "countdown", showControls: false, countdown: 3 },
      "Starting in 3",
      null,
      ["Stop and save recording"],
    ],
    [
      "countdown without a digit",
      { mode: "countdown", showControls: false, countdown: null },
      "Starting in 3",
      null,
      ["Stop and save recording"],
    ],
    ["recording", {}, "Recording", "01:05", ["Pause recording", "Stop and save recording"]],
    ["paused", { isPaused: true }, "Paused", "01:05", ["Resume recording", "Stop and save recording"]],
    [
      "recording with the bubble hidden",
      { showRecordingHub: true, showBubbleOverlay: false },
      "Recording",
      "01:05",
      ["Show camera bubble", "Pause recording", "Stop and save recording"],
    ],
    [
      "preparing with the bubble hidden",
      { mode: "preparing", showControls: false, showRecordingHub: true, showBubbleOverlay: false },
      "Preparing",
      null,
      ["Show camera bubble"],
    ],
  ] as const)("%s", async (_case, fields, text, time, buttons) => {
    const fake = installFakeBridge({ label: "control-pill" });
    await showStatus(fake, fields);
    expect(screen.getByRole("status").textContent).toBe(text);
    expect(screen.queryByRole("timer", { name: "Recording duration" })?.textContent ?? null).toBe(time);
    expect(buttonNames()).toEqual(buttons);
  });

  it("shows the spinner until live and then a dot, amber when paused", async () => {
    const fake = installFakeBridge({ label: "control-pill" });
    await showStatus(fake, { mode: "countdown", showControls: false, countdown: 2 });
    const panel = screen.getByRole("region", { name: "Recording controls" });
    expect(panel.querySelector(".control-pill-spinner")).not.toBeNull();
    await act(() => fake.bridge.emit(RECORDING_STATUS_EVENT, { ...recording, isPaused: true }));
    expect(panel.querySelector(".control-pill-spinner")).toBeNull();
    expect(panel.querySelector(".control-pill-status")?.getAttribute("data-tone")).toBe("paused");
  });

  it("renders dark whatever the theme", async () => {
    const fake = installFakeBridge({ label: "control-pill" });
    await showStatus(fake, null);
    expect(document.querySelector(".control-pill-page")?.getAttribute("data-theme")).toBe("dark");
  });
});

describe("control pill buttons", () => {
  it.each([
    [{}, "Pause recording", "toggle-pause"],
    [{ isPaused: true }, "Resume recording", "toggle-pause"],
    [{ mode: "countdown", showControls: false, countdown: 2 }, "Stop and save recording", "finish"],
    [{ showRecordingHub: true, showBubbleOverlay: false }, "Show camera bubble", "show-bubble-overlay"],
  ] as const)("with %o, %s sends %s", async (fields, name, action) => {
    const fake = installFakeBridge({ label: "control-pill" });
    await showStatus(fake, fields);
    await userEvent.click(screen.getByRole("button", { name }));
    expect(fake.emitted.filter((sent) => sent.event === RECORDING_ACTION_EVENT)).toEqual([
      { event: RECORDING_ACTION_EVENT, payload: { action } },
    ]);
  });

  it("names Stop visibly and for assistive technology", async () => {
    const fake = installFakeBridge({ label: "control-pill" });
    await showStatus(fake, {});
    const stop = screen.getByRole("button", { name: "Stop and save recording" });
    expect(stop.textContent).toBe("Stop");
    expect(stop.getAttribute("title")).toBe("Stop and save recording");
  });

  it("is reachable by keyboard in the order of the row", async () => {
    const fake = installFakeBridge({ label: "control-pill" });
    await showStatus(fake, { showRecordingHub: true, showBubbleOverlay: false });
    const user = userEvent.setup();
    const visited: (string | null)[] = [];
    for (let step = 0; step < 3; step += 1) {
      await user.tab();
      visited.push(document.activeElement?.getAttribute("aria-label") ?? null);
    }
    expect(visited).toEqual(["Show camera bubble", "Pause recording", "Stop and save recording"]);
  });
});

describe("control pill notice", () => {
  const notice = () => screen.queryByRole("alert")?.textContent ?? null;

  it("shows when the status cannot be asked for, and the pill keeps preparing", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    installFakeBridge({ label: "control-pill", failingEvents: [RECORDING_STATUS_REQUEST_EVENT] });
    render(<ControlPillPage />);
    expect(await screen.findByRole("alert")).toHaveProperty("textContent", "Open Kavio to control the recording.");
    expect(screen.getByRole("status").textContent).toBe("Preparing");
    vi.restoreAllMocks();
  });

  it("shows when an action cannot be sent and clears at the next press that goes through", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const fake = installFakeBridge({ label: "control-pill", failingEvents: [RECORDING_ACTION_EVENT] });
    await showStatus(fake, {});
    await userEvent.click(screen.getByRole("button", { name: "Pause recording" }));
    expect(notice()).toBe("Open Kavio to control the recording.");

    // The host is reachable again.
    installFakeBridge({ label: "control-pill" });
    await userEvent.click(screen.getByRole("button", { name: "Pause recording" }));
    expect(notice()).toBeNull();
    vi.restoreAllMocks();
  });

  it("never shows outside the host, where no status ever arrives", () => {
    render(<ControlPillPage />);
    expect(screen.getByRole("status").textContent).toBe("Preparing");
    expect(notice()).toBeNull();
  });
});
