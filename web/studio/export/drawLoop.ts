// Redraws the export canvas while the source plays: once per presented source
// frame where the element can say when that is, otherwise on animation frames
// capped at the export's frame rate.

// Slack under the frame interval, so a frame arriving a hair early is still drawn.
const FRAME_INTERVAL_SLACK_MS = 0.5;

export interface DrawLoopClock {
  readonly requestAnimationFrame: (callback: () => void) => number;
  readonly cancelAnimationFrame: (handle: number) => void;
  readonly now: () => number;
}

export interface DrawLoop {
  readonly stop: () => void;
}

export function supportsFrameCallbacks(video: HTMLVideoElement): boolean {
  return typeof video.requestVideoFrameCallback === "function" && typeof video.cancelVideoFrameCallback === "function";
}

/**
 * Draws one frame at once, then keeps drawing while the element plays and
 * `keepGoing` holds. `draw` gets the source time of the frame to paint.
 */
export function startDrawLoop(
  video: HTMLVideoElement,
  frameRate: number,
  clock: DrawLoopClock,
  keepGoing: () => boolean,
  draw: (sourceTime: number) => void,
): DrawLoop {
  draw(video.currentTime);
  let running = true;
  const active = () => running && !video.paused && keepGoing();

  if (supportsFrameCallbacks(video)) {
    let handle = 0;
    const onFrame: VideoFrameRequestCallback = (_now, metadata) => {
      if (!active()) return;
      draw(metadata.mediaTime);
      handle = video.requestVideoFrameCallback(onFrame);
    };
    handle = video.requestVideoFrameCallback(onFrame);
    return {
      stop: () => {
        running = false;
        video.cancelVideoFrameCallback(handle);
      },
    };
  }

  const interval = 1000 / frameRate - FRAME_INTERVAL_SLACK_MS;
  let lastDrawn = clock.now();
  let handle = 0;
  const onAnimationFrame = () => {
    if (!active()) return;
    const now = clock.now();
    if (now - lastDrawn >= interval) {
      lastDrawn = now;
      draw(video.currentTime);
    }
    handle = clock.requestAnimationFrame(onAnimationFrame);
  };
  handle = clock.requestAnimationFrame(onAnimationFrame);
  return {
    stop: () => {
      running = false;
      clock.cancelAnimationFrame(handle);
    },
  };
}
