import { describe, expect, it } from "vitest";
import { DEFAULT_PREFERENCES } from "../preferences/preferences";
import { buildRecordingStatus, type StatusControllerInputs } from "./status";

const idleController: StatusControllerInputs = {
  state: "idle",
  elapsed: 0,
  countdown: null,
  cameraOn: false,
  canSwitchView: false,
  recordingLayout: "screen",
  presenterBubbleRequested: false,
};

function status(
  controller: Partial<StatusControllerInputs> = {},
  preferences: Partial<typeof DEFAULT_PREFERENCES> = {},
  showBubbleOverlay = true,
) {
  return buildRecordingStatus(
    { ...idleController, ...controller },
    { ...DEFAULT_PREFERENCES, ...preferences },
    showBubbleOverlay,
  );
}

describe("recording status", () => {
  it("while idle reads as a recording without controls or hub, camera from the preferences", () => {
    expect(status({}, { camera: true, presenterStyle: "bubble" })).toEqual({
      mode: "recording",
      source: "screen",
      elapsed: "00:00",
      countdown: null,
      isPaused: false,
      showControls: false,
      showRecordingHub: false,
      showBubbleOverlay: true,
      bubblePosition: "bottom-right",
      showCamera: true,
      canSwitchView: false,
      recordingLayout: "screen",
      bubbleStyle: "pro",
      bubbleShape: "circle",
      bubbleSize: 0.28,
      quality: "1080p",
      lowLight: false,
      cameraDeviceId: "",
    });
  });

  it.each([
    ["preparing", "preparing", false, false],
    ["countdown", "countdown", false, false],
    ["recording", "recording", true, false],
    ["paused", "recording", true, true],
  ] as const)("state %s gives mode %s, controls %s, paused %s", (state, mode, showControls, isPaused) => {
    expect(status({ state })).toMatchObject({ mode, showControls, isPaused });
  });

  it("carries the countdown digit only while counting down", () => {
    expect(status({ state: "countdown", countdown: 2 }).countdown).toBe(2);
    expect(status({ state: "recording", countdown: 2 }).countdown).toBeNull();
  });

  it.each([
    [0, "00:00"],
    [59_999, "00:59"],
    [3_723_000, "01:02:03"],
    [-500, "00:00"],
  ])("formats %i ms as %s", (elapsed, text) => {
    expect(status({ state: "recording", elapsed }).elapsed).toBe(text);
  });

  it.each([
    [{ presenterStyle: "webcam", captureTarget: "tab" }, "webcam"],
    [{ presenterStyle: "bubble", captureTarget: "tab" }, "tab"],
    [{ presenterStyle: "off", captureTarget: "window" }, "screen"],
  ] as const)("source of %o is %s", (preferences, source) => {
    expect(status({}, preferences).source).toBe(source);
  });

  it.each([
    ["a bubble preference while recording", { state: "recording" }, { presenterStyle: "bubble" }, true],
    ["a requested bubble while counting down", { state: "countdown", presenterBubbleRequested: true }, {}, true],
    ["no bubble asked for", { state: "recording" }, {}, false],
    ["a webcam presenter", { state: "recording", presenterBubbleRequested: true }, { presenterStyle: "webcam" }, false],
    [
      "the view switched to the camera",
      { state: "paused", recordingLayout: "webcam" },
      { presenterStyle: "bubble" },
      false,
    ],
    ["no recording", { state: "idle" }, { presenterStyle: "bubble" }, false],
  ] as const)("hub with %s: %s", (_case, controller, preferences, shown) => {
    expect(status(controller, preferences).showRecordingHub).toBe(shown);
  });

  it("takes the camera from the controller while busy", () => {
    expect(status({ state: "recording", cameraOn: false }, { camera: true }).showCamera).toBe(false);
    expect(status({ state: "preparing", cameraOn: true }, { camera: false }).showCamera).toBe(true);
  });

  it("passes the floating-bubble flag and the bubble preferences through", () => {
    const sent = status(
      { state: "recording", canSwitchView: true },
      {
        bubblePosition: "top-left",
        bubbleStyle: "brand",
        bubbleShape: "squircle",
        bubbleSize: 0.4,
        quality: "720p",
        lowLight: true,
        cameraDeviceId: "cam-2",
      },
      false,
    );
    expect(sent).toMatchObject({
      showBubbleOverlay: false,
      canSwitchView: true,
      bubblePosition: "top-left",
      bubbleStyle: "brand",
      bubbleShape: "squircle",
      bubbleSize: 0.4,
      quality: "720p",
      lowLight: true,
      cameraDeviceId: "cam-2",
    });
  });
});
