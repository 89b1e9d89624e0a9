import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeBridge, uninstallFakeBridge } from "../../platform/testing/fakeBridge";
import { makeFakeCanvas } from "../testing/fakeMedia";
import { CAPTURE_FRAME_EVENT } from "./captureSources";
import { NATIVE_FIRST_FRAME_TIMEOUT_MS, startNativeCaptureStream } from "./nativeCapture";

const frame = (width: number, height: number) => ({ jpeg_base64: "AAAA", width, height });
// Decoding is the webview's; here every frame decodes at once to a blank picture.
const decode = async () => ({ close() {} }) as unknown as ImageBitmap;

/** The host's event listeners, so a test can emit frames and check they were removed. */
function listeningHost() {
  const handlers = new Set<(payload: ReturnType<typeof frame>) => void>();
  const listen = (event: string, handler: (payload: ReturnType<typeof frame>) => void) => {
    expect(event).toBe(CAPTURE_FRAME_EVENT);
    handlers.add(handler);
    return () => handlers.delete(handler);
  };
  const emit = (payload: ReturnType<typeof frame>) => handlers.forEach((handler) => handler(payload));
  return { listen, emit, handlers };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  vi.useRealTimers();
  uninstallFakeBridge();
});

describe("startNativeCaptureStream", () => {
  it("follows the source's size from the first frame that changes it", async () => {
    const host = listeningHost();
    const fake = installFakeBridge({ commands: { start_native_capture: () => null, stop_native_capture: () => null } });
    const { canvas, track } = makeFakeCanvas();
    const started = startNativeCaptureStream("display:1", { listen: host.listen, createCanvas: () => canvas, decode });
    await vi.advanceTimersByTimeAsync(0);
    expect(fake.argsOf("start_native_capture")).toEqual([{ sourceId: "display:1" }]);
    host.emit(frame(1280, 720));
    const handle = await started;
    await vi.advanceTimersByTimeAsync(0);
    expect([canvas.width, canvas.height]).toEqual([1280, 720]);
    host.emit(frame(1920, 1080));
    await vi.advanceTimersByTimeAsync(0);
    expect([canvas.width, canvas.height]).toEqual([1920, 1080]);

    await handle.stop();
    expect(host.handlers.size).toBe(0);
    expect(fake.argsOf("stop_native_capture")).toHaveLength(1);
    expect(track.readyState).toBe("ended");
    host.emit(frame(800, 600));
    await vi.advanceTimersByTimeAsync(0);
    expect(canvas.width).toBe(1920);
  });

  it("gives up with videoSourceFailed after 8 s without a frame and asks the host to stop", async () => {
    const host = listeningHost();
    const fake = installFakeBridge({ commands: { start_native_capture: () => null, stop_native_capture: () => null } });
    const { canvas } = makeFakeCanvas();
    const started = startNativeCaptureStream("window:9", { listen: host.listen, createCanvas: () => canvas });
    const outcome = expect(started).rejects.toMatchObject({ code: "videoSourceFailed" });
    await vi.advanceTimersByTimeAsync(NATIVE_FIRST_FRAME_TIMEOUT_MS);
    await outcome;
    expect(host.handlers.size).toBe(0);
    expect(fake.argsOf("stop_native_capture")).toHaveLength(1);
  });

  it("passes on the host's refusal after cleaning up", async () => {
    const host = listeningHost();
    const fake = installFakeBridge({
      commands: {
        start_native_capture: () => {
          throw new Error("no such window");
        },
        stop_native_capture: () => null,
      },
    });
    const { canvas } = makeFakeCanvas();
    await expect(
      startNativeCaptureStream("window:9", { listen: host.listen, createCanvas: () => canvas }),
    ).rejects.toBe("no such window");
    expect(host.handlers.size).toBe(0);
    expect(fake.argsOf("stop_native_capture")).toHaveLength(1);
  });
});
