// Each drawn overlay on a transparent canvas of just the area it covers, in
// output pixels: handed to the host as a picture to lay over its frames, and
// shown by the preview scaled to its size, so both show the same drawing.
import type { Rect, Size } from "../model/composition";
import { overlayArea, pixelArea, type DrawnOverlay, type MeasureText } from "../model/overlayShapes";
import { drawOverlay } from "./drawOverlays";

export interface OverlaySprite {
  /** Null where the page has no 2D canvas (never in the app). */
  readonly canvas: HTMLCanvasElement | null;
  /** Where the canvas goes on the output frame, whole pixels. */
  readonly area: Rect;
}

let measuring: CanvasRenderingContext2D | null | undefined;

// Without a 2D canvas (a test page) text is taken as half an em per character.
function estimate(text: string, font: string): { width: number; ascent: number; descent: number } {
  const size = Number(/(\d+(?:\.\d+)?)px/.exec(font)?.[1] ?? 16);
  return { width: text.length * size * 0.5, ascent: size * 0.8, descent: size * 0.2 };
}

/** Text measured as the overlay canvases draw it. */
export const measureOverlayText: MeasureText = (text, font) => {
  if (measuring === undefined) measuring = document.createElement("canvas").getContext("2d");
  if (!measuring) return estimate(text, font);
  measuring.font = font;
  const metrics = measuring.measureText(text);
  return { width: metrics.width, ascent: metrics.actualBoundingBoxAscent, descent: metrics.actualBoundingBoxDescent };
};

export function overlaySprite(overlay: DrawnOverlay, frame: Size): OverlaySprite {
  const area = pixelArea(overlayArea(overlay, frame, measureOverlayText));
  const canvas = document.createElement("canvas");
  canvas.width = Math.max(1, area.width);
  canvas.height = Math.max(1, area.height);
  const context = canvas.getContext("2d");
  if (!context) return { canvas: null, area };
  context.translate(-area.x, -area.y);
  drawOverlay(context, overlay, frame);
  return { canvas, area };
}

/** The sprite as PNG bytes in base64, as the host's request carries pictures. */
export function spritePngBase64(sprite: OverlaySprite): Promise<string> {
  return new Promise((resolve, reject) => {
    if (!sprite.canvas) {
      reject(new Error("canvasUnavailable"));
      return;
    }
    sprite.canvas.toBlob((blob) => {
      if (!blob) {
        reject(new Error("canvasUnavailable"));
        return;
      }
      const reader = new FileReader();
      reader.onload = () => resolve(String(reader.result).replace(/^data:[^,]*,/, ""));
      reader.onerror = () => reject(reader.error ?? new Error("canvasUnavailable"));
      reader.readAsDataURL(blob);
    }, "image/png");
  });
}
