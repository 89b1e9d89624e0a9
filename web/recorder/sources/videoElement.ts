// Plays a stream in a (usually hidden) video element so its frames can be drawn.
import { RecorderFailure } from "./failure";

export const FIRST_FRAME_TIMEOUT_MS = 5_000;

function waitForEvent(video: HTMLVideoElement, event: string, timeoutMs: number | null): Promise<void> {
  return new Promise((resolve, reject) => {
    let timer: ReturnType<typeof setTimeout> | undefined;
    const cleanUp = () => {
      video.removeEventListener(event, onReady);
      video.removeEventListener("error", onError);
      clearTimeout(timer);
    };
    const onReady = () => {
      cleanUp();
      resolve();
    };
    const onError = () => {
      cleanUp();
      reject(new RecorderFailure("videoSourceFailed", `video element error while waiting for ${event}`));
    };
    video.addEventListener(event, onReady);
    video.addEventListener("error", onError);
    if (timeoutMs !== null) {
      timer = setTimeout(() => {
        cleanUp();
        reject(new RecorderFailure("videoSourceFailed", `no ${event} within ${timeoutMs} ms`));
      }, timeoutMs);
    }
  });
}

/** Completes once the element shows a current frame of the stream. */
export async function attachStreamToVideo(video: HTMLVideoElement, stream: MediaStream): Promise<void> {
  video.srcObject = stream;
  video.muted = true;
  video.playsInline = true;
  video.autoplay = true;
  // Metadata of a live stream may take as long as the source needs to start.
  if (video.readyState < HTMLMediaElement.HAVE_METADATA) {
    await waitForEvent(video, "loadedmetadata", null);
  }
  await video.play();
  if (video.readyState < HTMLMediaElement.HAVE_CURRENT_DATA) {
    await waitForEvent(video, "loadeddata", FIRST_FRAME_TIMEOUT_MS);
  }
}
