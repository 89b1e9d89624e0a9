// Painting the presenter bubble onto a 2D context: its outline, the mirrored
// camera crop, the placeholder silhouette and the three border styles.
import type { BubbleShape, BubbleStyle } from "../preferences/preferences";
import { bubbleBorderWidth } from "./geometry";

export const ACCENT_COLOUR = "#625df5";
const SQUIRCLE_RADIUS_SHARE = 0.22;

export type BubbleBox = { x: number; y: number; side: number };

type OutlineContext = Pick<CanvasRenderingContext2D, "beginPath" | "arc"> & {
  roundRect?: CanvasRenderingContext2D["roundRect"];
};

/** Traces the outline; a squircle needs roundRect, without it the bubble stays a circle. */
export function traceBubbleOutline(context: OutlineContext, box: BubbleBox, shape: BubbleShape): void {
  context.beginPath();
  if (shape === "squircle" && typeof context.roundRect === "function") {
    context.roundRect(box.x, box.y, box.side, box.side, SQUIRCLE_RADIUS_SHARE * box.side);
    return;
  }
  const radius = box.side / 2;
  context.arc(box.x + radius, box.y + radius, Math.max(0, radius), 0, Math.PI * 2);
}

/** Opacities as short decimals (0.21, not 0.21000000000000002) in colour texts. */
function opacity(value: number): number {
  return Number(value.toFixed(3));
}

function grown(box: BubbleBox, by: number): BubbleBox {
  return { x: box.x - by, y: box.y - by, side: box.side + 2 * by };
}

function strokeOutline(
  context: CanvasRenderingContext2D,
  box: BubbleBox,
  shape: BubbleShape,
  width: number,
  colour: string,
): void {
  traceBubbleOutline(context, box, shape);
  context.lineWidth = width;
  context.strokeStyle = colour;
  context.stroke();
}

/** `frameWidth`: the width of the video frame the bubble belongs to, which sets the line width. */
export function drawBubbleBorder(
  context: CanvasRenderingContext2D,
  box: BubbleBox,
  shape: BubbleShape,
  style: BubbleStyle,
  frameWidth = context.canvas.width,
): void {
  const p = bubbleBorderWidth(frameWidth);
  context.save();
  if (style === "minimal") {
    for (let v = 4; v >= 1; v -= 1) {
      strokeOutline(context, grown(box, 0.9 * v), shape, 1, `rgba(0, 0, 0, ${opacity(0.07 * v)})`);
    }
    strokeOutline(context, box, shape, p, "rgba(255, 255, 255, 0.42)");
  } else if (style === "pro") {
    for (let v = 5; v >= 1; v -= 1) {
      strokeOutline(context, grown(box, 0.85 * v), shape, 1, `rgba(0, 0, 0, ${opacity(0.055 * v)})`);
    }
    strokeOutline(context, grown(box, 1.5), shape, p, "rgba(255, 255, 255, 0.18)");
    strokeOutline(context, box, shape, p, "rgba(255, 255, 255, 0.72)");
  } else {
    for (let v = 5; v >= 1; v -= 1) {
      strokeOutline(context, grown(box, v), shape, 1.5, `rgba(98, 93, 245, ${opacity(0.08 * v)})`);
    }
    strokeOutline(context, box, shape, Math.max(2.5, 1.5 * p), ACCENT_COLOUR);
    strokeOutline(context, grown(box, -2.5), shape, Math.max(1, 0.75 * p), "rgba(255, 255, 255, 0.28)");
  }
  context.restore();
}

/** The camera's centred square, mirrored like a mirror view, clipped to the outline. */
export function drawCameraBubble(
  context: CanvasRenderingContext2D,
  camera: HTMLVideoElement,
  box: BubbleBox,
  shape: BubbleShape,
  style: BubbleStyle,
  frameWidth = context.canvas.width,
): void {
  const { videoWidth, videoHeight } = camera;
  if (!videoWidth || !videoHeight) return;
  const crop = Math.min(videoWidth, videoHeight);
  context.save();
  traceBubbleOutline(context, box, shape);
  context.clip();
  context.translate(box.x * 2 + box.side, 0);
  context.scale(-1, 1);
  context.drawImage(
    camera,
    (videoWidth - crop) / 2,
    (videoHeight - crop) / 2,
    crop,
    crop,
    box.x,
    box.y,
    box.side,
    box.side,
  );
  context.restore();
  drawBubbleBorder(context, box, shape, style, frameWidth);
}

/** Runs `draw` with `filter` in force (none: unfiltered), then turns filtering off again. */
export function withFilter(context: CanvasRenderingContext2D, filter: string | null, draw: () => void): void {
  if (filter) context.filter = filter;
  try {
    draw();
  } finally {
    context.filter = "none";
  }
}

/** The camera covering a width × height area, centred, mirrored like a mirror view. */
export function drawMirroredCover(
  context: CanvasRenderingContext2D,
  camera: HTMLVideoElement,
  width: number,
  height: number,
): void {
  const scale = Math.max(width / camera.videoWidth, height / camera.videoHeight);
  const drawnWidth = camera.videoWidth * scale;
  const drawnHeight = camera.videoHeight * scale;
  context.save();
  context.translate(width, 0);
  context.scale(-1, 1);
  context.drawImage(camera, (width - drawnWidth) / 2, (height - drawnHeight) / 2, drawnWidth, drawnHeight);
  context.restore();
}

export const PLACEHOLDER_TOP = "#1e293b";
export const PLACEHOLDER_BOTTOM = "#334155";
export const PLACEHOLDER_SILHOUETTE = "#64748b";

/** Shown until the camera delivers its first picture. */
export function drawPlaceholderBubble(
  context: CanvasRenderingContext2D,
  box: BubbleBox,
  shape: BubbleShape,
  style: BubbleStyle,
  frameWidth = context.canvas.width,
): void {
  const { x, y, side } = box;
  context.save();
  traceBubbleOutline(context, box, shape);
  context.clip();
  const gradient = context.createLinearGradient(x, y, x + side, y + side);
  gradient.addColorStop(0, PLACEHOLDER_TOP);
  gradient.addColorStop(1, PLACEHOLDER_BOTTOM);
  context.fillStyle = gradient;
  context.fillRect(x, y, side, side);
  context.restore();

  const centreX = x + side / 2;
  const centreY = y + side / 2;
  context.save();
  context.fillStyle = PLACEHOLDER_SILHOUETTE;
  context.beginPath();
  context.arc(centreX, centreY - 0.08 * side, 0.14 * side, 0, Math.PI * 2);
  context.fill();
  context.beginPath();
  context.arc(centreX, centreY + 0.22 * side, 0.22 * side, 0, Math.PI * 2);
  context.fill();
  context.restore();
  drawBubbleBorder(context, box, shape, style, frameWidth);
}
