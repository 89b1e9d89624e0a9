// The controller with the host's own recorder: the same states, texts,
// chapters and library entry as with the webview's recorder.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeBridge, uninstallFakeBridge, type FakeBridge } from "../../platform/testing/fakeBridge";
import { NATIVE_RECORDING_EVENT } from "../sources/nativeRecording";
import {
  FakeMediaRecorder,
  FakeMediaStream,
  makeFakeCanvas,
  makeMediaDevices,
  makeReadyVideo,
  makeStream,
} from "../testing/fakeMedia";
import { NATIVE_START_DELAY_MS } from "./nativeSession";
import { COUNTDOWN_STEP_MS, RecordingController } from "./RecordingController";
import type { RecordingRequest } from "./types";

const FOLDER = "/home/ana/Videos/Kavio";
const READY = {
  recording_id: "n-1",
  type: "ready",
  width: 1920,
  height: 1080,
  has_audio: true,
  notices: [] as string[],
};

function makeRequest(fields: Partial<RecordingRequest> = {}): RecordingRequest {
  return {
    source: "screen",
    mic: true,
    cam: false,
    presenterBubble: false,
    presenterBubblePosition: "bottom-right",
    presenterBubbleStyle: "pro",
    presenterBubbleShape: "circle",
    presenterBubbleSize: 0.28,
    systemAudio: true,
    lowLight: false,
    quality: "1080p",
    saveFolder: FOLDER,
    nativeSourceId: "display:1",
    countdownSeconds: 3,
    cameraDeviceId: "",
    microphoneDeviceId: "",
    ...fields,
  };
}

/** A controller inside a fake host whose recorder answers the prepare with `firstEvent`. */
function setUp({ firstEvent = READY as object, finalized = true } = {}) {
  const host: FakeBridge = installFakeBridge({
    commands: {
      prepare_native_recording: () => {
        setTimeout(() => void host.bridge.emit(NATIVE_RECORDING_EVENT, firstEvent), 0);
        return { recording_id: "n-1" };
      },
      begin_native_recording: () => null,
      pause_native_recording: () => null,
      resume_native_recording: () => null,
      stop_native_recording: () => null,
      abort_native_recording: () => null,
      set_native_recording_overlay: () => null,
      finish_native_recording: (args) => ({
        file_path: `${FOLDER}/${args.name}.webm`,
        file_name: `${args.name}.webm`,
        duration: args.duration,
        size_mb: args.sizeMb,
        finalized,
        finalize_error: finalized ? "" : "No space left on device",
      }),
      begin_recording_upload: () => ({ upload_id: "u-1", endpoint: "http://127.0.0.1:9/upload", secret: "s" }),
      abort_recording_upload: () => null,
      list_recordings: () => [],
    },
  });
  const media = makeMediaDevices({ camera: [() => makeStream("video")] });
  const ready = vi.fn();
  let ids = 0;
  const controller = new RecordingController({
    saveFolder: FOLDER,
    onRecordingReady: ready,
    platform: {
      mediaDevices: media.mediaDevices,
      MediaRecorder: FakeMediaRecorder as unknown as typeof MediaRecorder,
      createVideoElement: () => makeReadyVideo(),
      createCanvas: () => makeFakeCanvas().canvas,
      randomId: () => `id-${++ids}`,
    },
  });
  const state = () => controller.getSnapshot();
  const end = (fields: object = {}) =>
    host.bridge.emit(NATIVE_RECORDING_EVENT, {
      recording_id: "n-1",
      type: "ended",
      reason: "stopped",
      error: "",
      frames: 300,
      bytes: 1_572_864,
      duration_ms: 10_000,
      ...fields,
    });
  return { controller, state, host, media, ready, end };
}

type Setup = ReturnType<typeof setUp>;

async function startRecording(setup: Setup, request = makeRequest()) {
  const started = setup.controller.start(request);
  await vi.advanceTimersByTimeAsync(3 * COUNTDOWN_STEP_MS);
  await started;
}

beforeEach(() => {
  vi.useFakeTimers({ now: new Date(2026, 11, 15, 9, 30) });
  vi.stubGlobal("MediaStream", FakeMediaStream);
  FakeMediaRecorder.instances = [];
  vi.spyOn(console, "error").mockImplementation(() => undefined);
  vi.spyOn(console, "warn").mockImplementation(() => undefined);
});

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
  uninstallFakeBridge();
});

describe("recording with the host's own recorder", () => {
  it("counts down, lets the countdown leave the screen, records and saves as the library expects", async () => {
    const setup = setUp();
    await startRecording(setup);
    expect(setup.state()).toMatchObject({ state: "recording", countdown: null, elapsed: 0, error: null });
    expect(setup.host.argsOf("begin_native_recording")).toEqual([
      { recordingId: "n-1", startDelayMs: NATIVE_START_DELAY_MS },
    ]);
    // Screen, microphone and system audio are the host's: the webview opens none of them.
    expect(setup.media.mediaDevices.getDisplayMedia).not.toHaveBeenCalled();
    expect(setup.media.mediaDevices.getUserMedia).not.toHaveBeenCalled();
    expect(FakeMediaRecorder.instances).toHaveLength(0);

    // Recorded time starts with the first picture: the chapter below is 4 s in.
    await vi.advanceTimersByTimeAsync(NATIVE_START_DELAY_MS + 4_000);
    setup.controller.togglePause();
    expect(setup.state().state).toBe("paused");
    setup.controller.addChapter("Chapter 1");
    // At once to the host, which saves it with the recording if the page goes.
    expect(setup.host.argsOf("update_recording_upload")).toEqual([
      {
        uploadId: "n-1",
        name: expect.stringMatching(/^Recording /),
        chapters: [{ id: "id-1", label: "Chapter 1", time: 4_000, timestamp: "00:04" }],
      },
    ]);
    await vi.advanceTimersByTimeAsync(30_000);
    setup.controller.togglePause();
    await vi.advanceTimersByTimeAsync(6_000);
    setup.controller.stop();
    expect(setup.host.argsOf("pause_native_recording")).toHaveLength(1);
    expect(setup.host.argsOf("resume_native_recording")).toHaveLength(1);
    expect(setup.host.argsOf("stop_native_recording")).toHaveLength(1);
    expect(setup.state().state).toBe("recording");

    await setup.end();
    await vi.advanceTimersByTimeAsync(0);
    expect(setup.state().state).toBe("idle");
    const [finished] = setup.host.argsOf("finish_native_recording");
    expect(finished).toMatchObject({
      recordingId: "n-1",
      folder: FOLDER,
      name: "Recording 12/15/2026 9:30 AM",
      duration: "00:10",
      sizeMb: "1.5",
      chapters: [{ id: "id-1", label: "Chapter 1", time: 4_000, timestamp: "00:04" }],
    });
    expect(setup.ready).toHaveBeenCalledTimes(1);
    expect(setup.state().recordings[0]).toMatchObject({ duration: "00:10", sizeMB: "1.5" });
  });

  it.each([
    ["its window closed", "sourceClosed", true, "sourceClosed"],
    ["the disk filled up", "diskFull", true, "diskFull"],
    // A full disk often leaves no room to finish the file either; the cause
    // is what the user must hear of.
    ["the disk filled up and the file could not be finished", "diskFull", false, "diskFull"],
    ["the file refused a write", "writeFailed", true, "saveIncomplete"],
    ["the file refused a write and could not be finished", "writeFailed", false, "saveIncomplete"],
    ["the encoder failed", "failed", true, "recordingInterrupted"],
    ["stopped but the file could not be finished", "stopped", false, "notFinalized"],
  ])("saves what was recorded when %s, and says so", async (_case, reason, finalized, notice) => {
    const setup = setUp({ finalized });
    await startRecording(setup);
    await vi.advanceTimersByTimeAsync(3_000);
    await setup.end({ reason });
    await vi.advanceTimersByTimeAsync(0);
    expect(setup.state()).toMatchObject({ state: "idle", error: notice });
    expect(setup.host.argsOf("finish_native_recording")).toHaveLength(1);
  });

  it("drops a recording without a single frame", async () => {
    const setup = setUp();
    await startRecording(setup);
    setup.controller.stop();
    await setup.end({ frames: 0 });
    await vi.advanceTimersByTimeAsync(0);
    expect(setup.state()).toMatchObject({ state: "idle", error: "noVideoData" });
    expect(setup.host.argsOf("finish_native_recording")).toHaveLength(0);
    expect(setup.host.argsOf("abort_native_recording")).toHaveLength(1);
  });

  it("shows a notice for missing sound and records on", async () => {
    const setup = setUp({ firstEvent: { ...READY, has_audio: false, notices: ["audioServerUnavailable"] } });
    await startRecording(setup);
    expect(setup.state()).toMatchObject({ state: "recording", error: "audioServerUnavailable" });
  });

  it("leaves a source the host cannot grab to the webview's recorder", async () => {
    const setup = setUp({ firstEvent: { recording_id: "n-1", type: "failed", code: "captureFailed", message: "x" } });
    await startRecording(setup, makeRequest({ mic: false, systemAudio: false }));
    expect(setup.state().state).toBe("recording");
    expect(FakeMediaRecorder.instances).toHaveLength(1);
    expect(setup.host.argsOf("abort_native_recording")).toHaveLength(1);
  });

  it("fails the start when the encoder cannot start", async () => {
    const setup = setUp({ firstEvent: { recording_id: "n-1", type: "failed", code: "encoderFailed", message: "x" } });
    await startRecording(setup);
    expect(setup.state()).toMatchObject({ state: "idle", error: "encoderFailed" });
    expect(FakeMediaRecorder.instances).toHaveLength(0);
  });

  it("a stop during the countdown drops the host's recording", async () => {
    const setup = setUp();
    const started = setup.controller.start(makeRequest());
    await vi.advanceTimersByTimeAsync(COUNTDOWN_STEP_MS);
    setup.controller.stop();
    await vi.advanceTimersByTimeAsync(2 * COUNTDOWN_STEP_MS);
    await started;
    expect(setup.state()).toMatchObject({ state: "idle", error: null });
    expect(setup.host.argsOf("begin_native_recording")).toHaveLength(0);
    expect(setup.host.argsOf("abort_native_recording")).toHaveLength(1);
  });

  it.each([
    ["a monitor, the floating bubble on it", "display:1", 0],
    ["a window, which never shows the floating bubble", "window:5", 1],
  ])("paints the bubble into %s only where the floating one is not in the picture", async (_case, source, painted) => {
    const setup = setUp();
    await startRecording(setup, makeRequest({ nativeSourceId: source, cam: true, presenterBubble: true }));
    await vi.advanceTimersByTimeAsync(200);
    const bubbles = () => setup.host.argsOf("set_native_recording_overlay").filter((args) => args.image !== "");
    expect(bubbles().length > 0 ? 1 : 0).toBe(painted);
    setup.controller.setLiveOverlayVisible(false);
    await vi.advanceTimersByTimeAsync(200);
    expect(bubbles().length).toBeGreaterThan(0);
    expect(setup.controller.switchView()).toBe("webcam");
    expect(setup.state()).toMatchObject({ recordingLayout: "webcam", displayStream: setup.state().cameraStream });
  });
});
