import type { CompositorLayout } from "./crossFade";

/** What the recording controller can do with a running canvas stage. */
export type CompositorHandle = {
  stop(): void;
  setLayout(layout: CompositorLayout): void;
  getLayout(): CompositorLayout;
  setBubbleSize(size: number): void;
  setShowBubble(show: boolean): void;
};

export const TIMER_PERIOD_MS = 1000 / 30;

/** A frame enters a canvas stream captured at rate 0 only when asked for. */
export function requestCanvasFrame(track: MediaStreamTrack | null | undefined): void {
  const canvasTrack = track as (MediaStreamTrack & { requestFrame?: () => void }) | null | undefined;
  canvasTrack?.requestFrame?.();
}

/** Keeps a paused element playing; a refused start waits for the next tick. */
export function resumeIfPaused(video: HTMLVideoElement | null | undefined): void {
  if (video?.paused) video.play()?.catch?.(() => undefined);
}

export function hasCurrentFrame(video: HTMLVideoElement | null | undefined): video is HTMLVideoElement {
  return (
    !!video && video.readyState >= HTMLMediaElement.HAVE_CURRENT_DATA && video.videoWidth > 0 && video.videoHeight > 0
  );
}
