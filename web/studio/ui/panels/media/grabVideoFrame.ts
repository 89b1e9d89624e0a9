// Makes a still of a video for its media tile: a frame just after the start,
// where screen recordings rarely show a blank first frame.

const FRAME_TIME = 0.12;
const END_MARGIN = 0.05;
const FALLBACK_SIZE = { width: 320, height: 180 };
const JPEG_QUALITY = 0.82;

/** Where the still is taken: a little after the start, but inside very short clips. */
export function thumbnailSeekTime(duration: number): number {
  if (!Number.isFinite(duration)) return FRAME_TIME;
  return Math.min(FRAME_TIME, Math.max(duration - END_MARGIN, 0));
}

function waitForEvent(video: HTMLVideoElement, name: string): Promise<void> {
  return new Promise((resolve, reject) => {
    const settle = (outcome: () => void) => () => {
      video.removeEventListener(name, onEvent);
      video.removeEventListener("error", onError);
      outcome();
    };
    const onEvent = settle(resolve);
    const onError = settle(() => reject(new Error("The video could not be read")));
    video.addEventListener(name, onEvent);
    video.addEventListener("error", onError);
  });
}

/** An object URL of a JPEG still of the video, or null when none could be made. */
export async function grabVideoFrame(url: string): Promise<string | null> {
  const video = document.createElement("video");
  video.muted = true;
  video.playsInline = true;
  video.preload = "auto";
  try {
    const dataReady = waitForEvent(video, "loadeddata");
    video.src = url;
    if (video.readyState < HTMLMediaElement.HAVE_CURRENT_DATA) await dataReady;
    const seeked = waitForEvent(video, "seeked");
    video.currentTime = thumbnailSeekTime(video.duration);
    await seeked;

    const canvas = document.createElement("canvas");
    canvas.width = video.videoWidth || FALLBACK_SIZE.width;
    canvas.height = video.videoHeight || FALLBACK_SIZE.height;
    const context = canvas.getContext("2d");
    if (!context) return null;
    context.drawImage(video, 0, 0, canvas.width, canvas.height);
    const still = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, "image/jpeg", JPEG_QUALITY));
    return still ? URL.createObjectURL(still) : null;
  } catch {
    return null;
  } finally {
    video.removeAttribute("src");
    video.load();
  }
}
