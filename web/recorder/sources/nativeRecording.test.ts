import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeBridge, uninstallFakeBridge, type FakeBridge } from "../../platform/testing/fakeBridge";
import {
  NATIVE_RECORDING_EVENT,
  NativeRecordingUnavailable,
  startNativeRecording,
  type NativeRecordingOptions,
} from "./nativeRecording";

const OPTIONS: NativeRecordingOptions = {
  folder: "/home/ana/Videos/Kavio",
  sourceId: "window:7",
  quality: "720p",
  mic: true,
  systemAudio: false,
  details: { name: "Recording 3-1-2026 10-00-AM", chapters: [] },
};

const READY = {
  recording_id: "n-1",
  type: "ready",
  width: 1280,
  height: 720,
  has_audio: true,
  notices: ["micUnavailable"],
};

let host: FakeBridge;

/** A host whose recorder answers the prepare and then sends `events`, in order, on the next tick. */
function hostSending(...events: object[]) {
  host = installFakeBridge({
    commands: {
      prepare_native_recording: () => {
        setTimeout(() => events.forEach((event) => void host.bridge.emit(NATIVE_RECORDING_EVENT, event)), 0);
        return { recording_id: "n-1" };
      },
      begin_native_recording: () => null,
      pause_native_recording: () => null,
      stop_native_recording: () => null,
      abort_native_recording: () => null,
      set_native_recording_overlay: () => null,
      finish_native_recording: (args) => ({
        file_path: `${args.folder}/${args.name}.webm`,
        file_name: `${args.name}.webm`,
      }),
    },
  });
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  vi.useRealTimers();
  uninstallFakeBridge();
});

describe("startNativeRecording", () => {
  it("asks for the quality's bounds and bitrates and gives the size and notices the host reports", async () => {
    hostSending(READY);
    const started = startNativeRecording(OPTIONS);
    await vi.advanceTimersByTimeAsync(0);
    const handle = await started;
    expect(host.argsOf("prepare_native_recording")).toEqual([
      {
        folder: OPTIONS.folder,
        sourceId: "window:7",
        maxWidth: 1280,
        maxHeight: 720,
        videoBitsPerSecond: 10_000_000,
        audioBitsPerSecond: 192_000,
        framesPerSecond: 30,
        mic: true,
        systemAudio: false,
        name: OPTIONS.details.name,
        chapters: [],
      },
    ]);
    expect(handle).toMatchObject({ width: 1280, height: 720, hasAudio: true, notices: ["micUnavailable"] });
  });

  it("names its recording in every later command and ignores other recordings' events", async () => {
    hostSending({ ...READY, recording_id: "someone-else" }, READY);
    const started = startNativeRecording(OPTIONS);
    await vi.advanceTimersByTimeAsync(0);
    const handle = await started;
    await handle.begin(250.4);
    await handle.pause();
    await handle.setOverlay("bubble", { image: "UklG", x: 10, y: 20, width: 40, height: 40, opacity: 0.5 });
    await handle.setOverlay("camera", null);
    expect(host.argsOf("begin_native_recording")).toEqual([{ recordingId: "n-1", startDelayMs: 250 }]);
    expect(host.argsOf("pause_native_recording")).toEqual([{ recordingId: "n-1" }]);
    expect(host.argsOf("set_native_recording_overlay")).toEqual([
      { recordingId: "n-1", layer: "bubble", image: "UklG", x: 10, y: 20, width: 40, height: 40, opacity: 0.5 },
      { recordingId: "n-1", layer: "camera", image: "", x: 0, y: 0, width: 2, height: 2, opacity: 1 },
    ]);
  });

  it("settles its end whether asked for or not", async () => {
    hostSending(READY, {
      recording_id: "n-1",
      type: "ended",
      reason: "sourceClosed",
      error: "",
      frames: 240,
      bytes: 1_048_576,
      duration_ms: 8_000,
    });
    const started = startNativeRecording(OPTIONS);
    await vi.advanceTimersByTimeAsync(0);
    const handle = await started;
    await expect(handle.ended).resolves.toEqual({
      reason: "sourceClosed",
      error: "",
      frames: 240,
      bytes: 1_048_576,
      durationMs: 8_000,
    });
  });

  it.each([
    [
      "the host could not grab the source",
      { recording_id: "n-1", type: "failed", code: "captureFailed", message: "windowNotFound" },
      "captureFailed",
    ],
    [
      "the encoder did not start",
      { recording_id: "n-1", type: "failed", code: "encoderFailed", message: "no libvpx" },
      "encoderFailed",
    ],
  ])("fails with the host's code when %s, and drops the recording", async (_case, event, code) => {
    hostSending(event);
    const started = startNativeRecording(OPTIONS);
    const failure = started.catch((reason) => reason);
    await vi.advanceTimersByTimeAsync(0);
    const reason = await failure;
    expect(reason).toBeInstanceOf(NativeRecordingUnavailable);
    expect((reason as NativeRecordingUnavailable).code).toBe(code);
    expect(host.argsOf("abort_native_recording")).toEqual([{ recordingId: "n-1" }]);
  });

  it("gives up on a host that never gets ready", async () => {
    hostSending();
    const failure = startNativeRecording(OPTIONS, { prepareTimeoutMs: 1000 }).catch((reason) => reason);
    await vi.advanceTimersByTimeAsync(1000);
    expect(await failure).toBeInstanceOf(NativeRecordingUnavailable);
    expect(host.argsOf("abort_native_recording")).toHaveLength(1);
  });

  it("fails as unavailable where the host has no recorder", async () => {
    host = installFakeBridge({ commands: {} });
    const reason = await startNativeRecording(OPTIONS).catch((failure) => failure);
    expect(reason).toBeInstanceOf(NativeRecordingUnavailable);
    expect((reason as NativeRecordingUnavailable).code).toBe("unavailable");
  });
});
