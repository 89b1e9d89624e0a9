// The presenter bubble and the camera view for the host's own recorder: the
// host grabs and encodes the screen, the page paints what goes over it (the
// bubble as the canvas compositor draws it, the mirrored camera filling the
// frame, the cross-fade between them) and sends each as a small picture at
// up to 30 a second. The bubble goes as WebP, whose alpha keeps its round
// corners transparent; the camera view as JPEG.
import type { BubblePosition, BubbleShape, BubbleStyle } from "../preferences/preferences";
import { normalizeBubbleSize } from "../preferences/preferences";
import type { OverlayLayer, OverlayPicture } from "../sources/nativeRecording";
import { drawCameraBubble, drawMirroredCover, drawPlaceholderBubble, withFilter } from "./bubbleDrawing";
import { hasCurrentFrame, resumeIfPaused, TIMER_PERIOD_MS, type CompositorHandle } from "./compositorHandle";
import { fadeStep, INITIAL_FADE, requestLayout, shownLayout } from "./crossFade";
import { bubbleOverlayFor, cameraOverlaySize } from "./overlayGeometry";

export type NativeOverlayConfig = {
  cameraSource: HTMLVideoElement | null;
  /** The video's size, as the host reported it. */
  width: number;
  height: number;
  bubblePosition: BubblePosition;
  bubbleStyle: BubbleStyle;
  bubbleShape: BubbleShape;
  bubbleSize: number;
  cameraLowLightFilter: string | null;
  showBubbleOnScreen: boolean;
};

/** Null removes the layer. */
export type OverlaySender = (layer: OverlayLayer, picture: OverlayPicture | null) => Promise<void>;
/** A canvas's picture as base64, or null when it could not be encoded. */
export type CanvasEncoder = (canvas: HTMLCanvasElement, type: "image/webp" | "image/jpeg") => Promise<string | null>;

const QUALITY = { "image/webp": 0.9, "image/jpeg": 0.85 } as const;

export const encodeCanvas: CanvasEncoder = (canvas, type) =>
  new Promise((resolve) => {
    canvas.toBlob(
      (blob) => {
        if (!blob) return resolve(null);
        const reader = new FileReader();
        reader.onload = () => {
          const url = String(reader.result);
          resolve(url.slice(url.indexOf(",") + 1));
        };
        reader.onerror = () => resolve(null);
        reader.readAsDataURL(blob);
      },
      type,
      QUALITY[type],
    );
  });

type LayerState = {
  canvas: HTMLCanvasElement;
  /** One picture on its way at a time: a slow channel gets the newest, not a queue. */
  sending: boolean;
  /** What was last sent: a still picture's description, "picture" for a live one, or "none". */
  sent: string;
};

export function startNativeOverlayStage(
  initialConfig: NativeOverlayConfig,
  send: OverlaySender,
  {
    createCanvas = () => document.createElement("canvas"),
    encode = encodeCanvas,
    clock = () => performance.now(),
  }: { createCanvas?: () => HTMLCanvasElement; encode?: CanvasEncoder; clock?: () => number } = {},
): CompositorHandle {
  const config = { ...initialConfig };
  let fade = INITIAL_FADE;
  let stopped = false;
  const layers: Record<OverlayLayer, LayerState> = {
    bubble: { canvas: createCanvas(), sending: false, sent: "none" },
    camera: { canvas: createCanvas(), sending: false, sent: "none" },
  };

  /** Whether `layer` takes a new picture of this description now. */
  function wanted(layer: OverlayLayer, description: string): boolean {
    const state = layers[layer];
    return !state.sending && (description === "picture" || description !== state.sent);
  }

  function ship(layer: OverlayLayer, description: string, picture: () => Promise<OverlayPicture | null>): void {
    const state = layers[layer];
    if (!wanted(layer, description)) return;
    state.sending = true;
    void picture()
      .then((made) => {
        if (stopped || (made === null && description !== "none")) return;
        state.sent = description;
        return send(layer, made);
      })
      .catch((reason) => console.warn("Kavio could not send an overlay to the recorder", reason))
      .finally(() => (state.sending = false));
  }

  function paintBubble(opacity: number): void {
    const overlay = bubbleOverlayFor(config.width, config.height, config.bubblePosition, config.bubbleSize);
    const camera = config.cameraSource;
    const live = hasCurrentFrame(camera);
    // The placeholder does not move: it is sent once until something changes.
    const description = live
      ? "picture"
      : `placeholder ${overlay.x} ${overlay.y} ${overlay.side} ${config.bubbleShape} ${config.bubbleStyle} ${opacity}`;
    if (!wanted("bubble", description)) return;
    const { canvas } = layers.bubble;
    canvas.width = overlay.side;
    canvas.height = overlay.side;
    const context = canvas.getContext("2d");
    if (!context) return;
    context.clearRect(0, 0, overlay.side, overlay.side);
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = "high";
    if (live) {
      withFilter(context, config.cameraLowLightFilter, () =>
        drawCameraBubble(context, camera, overlay.box, config.bubbleShape, config.bubbleStyle, config.width),
      );
    } else {
      drawPlaceholderBubble(context, overlay.box, config.bubbleShape, config.bubbleStyle, config.width);
    }
    ship("bubble", description, async () => {
      const image = await encode(canvas, "image/webp");
      return image === null
        ? null
        : { image, x: overlay.x, y: overlay.y, width: overlay.side, height: overlay.side, opacity };
    });
  }

  function paintCamera(opacity: number): void {
    const camera = config.cameraSource;
    // Without a camera picture the last one stays, as on the compositor's canvas.
    if (!hasCurrentFrame(camera) || !wanted("camera", "picture")) return;
    const size = cameraOverlaySize(config.width, config.height);
    const { canvas } = layers.camera;
    canvas.width = size.width;
    canvas.height = size.height;
    const context = canvas.getContext("2d", { alpha: false });
    if (!context) return;
    withFilter(context, config.cameraLowLightFilter, () => drawMirroredCover(context, camera, size.width, size.height));
    ship("camera", "picture", async () => {
      const image = await encode(canvas, "image/jpeg");
      return image === null ? null : { image, x: 0, y: 0, width: config.width, height: config.height, opacity };
    });
  }

  function tick(): void {
    if (stopped) return;
    resumeIfPaused(config.cameraSource);
    const step = fadeStep(fade, clock());
    fade = step.state;
    const opacityOf = (layout: "screen" | "webcam") => step.passes.find((pass) => pass.layout === layout)?.alpha ?? 0;
    const bubbleOpacity = config.showBubbleOnScreen ? opacityOf("screen") : 0;
    const cameraOpacity = opacityOf("webcam");
    if (bubbleOpacity > 0) paintBubble(bubbleOpacity);
    else ship("bubble", "none", async () => null);
    if (cameraOpacity > 0) paintCamera(cameraOpacity);
    else ship("camera", "none", async () => null);
  }

  tick();
  const timer = setInterval(tick, TIMER_PERIOD_MS);

  return {
    stop() {
      stopped = true;
      clearInterval(timer);
    },
    setLayout(layout) {
      fade = requestLayout(fade, layout, clock());
    },
    getLayout: () => shownLayout(fade),
    setBubbleSize(size) {
      config.bubbleSize = normalizeBubbleSize(size);
    },
    setShowBubble(show) {
      config.showBubbleOnScreen = show;
    },
  };
}
