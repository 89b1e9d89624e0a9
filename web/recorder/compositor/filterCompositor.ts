// Paints a webcam-only recording through the software low-light filter when
// the camera could not brighten itself. Not mirrored: a webcam-only recording
// shows the camera as others see it.
import { RecorderFailure } from "../sources/failure";
import {
  hasCurrentFrame,
  requestCanvasFrame,
  resumeIfPaused,
  TIMER_PERIOD_MS,
  type CompositorHandle,
} from "./compositorHandle";

export function startFilterCompositor(
  canvas: HTMLCanvasElement,
  camera: HTMLVideoElement,
  canvasTrack: MediaStreamTrack | null,
  filter: string,
): CompositorHandle {
  const context = canvas.getContext("2d", { alpha: false });
  if (!context) throw new RecorderFailure("overlayFailed", "no 2D context for the low-light stage");
  let stopped = false;

  function tick(): void {
    if (stopped) return;
    resumeIfPaused(camera);
    if (hasCurrentFrame(camera)) {
      context!.imageSmoothingEnabled = true;
      context!.imageSmoothingQuality = "high";
      context!.filter = filter;
      context!.drawImage(camera, 0, 0, canvas.width, canvas.height);
      context!.filter = "none";
    }
    requestCanvasFrame(canvasTrack);
  }

  tick();
  const timer = setInterval(tick, TIMER_PERIOD_MS);
  return {
    stop() {
      stopped = true;
      clearInterval(timer);
    },
    setLayout: () => undefined,
    getLayout: () => "webcam",
    setBubbleSize: () => undefined,
    setShowBubble: () => undefined,
  };
}
