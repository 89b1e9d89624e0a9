// Draws the text, element, annotation and caption overlays on a canvas by the
// overlay numbers of the composition model. The page's own export frames, the
// layers handed to the host and the preview's overlays are all drawn here.
import type { Size } from "../model/composition";
import {
  ANNOTATION_FONT,
  anchorOf,
  ARROW,
  BADGE,
  CALLOUT,
  CAPTION,
  captionBox,
  CIRCLE,
  ELEMENT_LINE_WIDTH,
  FRAME_OUTLINE,
  HIGHLIGHT,
  labelBoxWidth,
  TEXT_SHADOW,
  textFont,
  UNDERLINE,
  type DrawnOverlay,
} from "../model/overlayShapes";
import { badgeLabel } from "../model/overlays";
import type { AnnotationLayer, Caption, ElementLayer, TextLayer } from "../model/types";

type Context = CanvasRenderingContext2D;

export function roundedRect(
  context: Context,
  x: number,
  y: number,
  width: number,
  height: number,
  radius: number,
): void {
  const r = Math.min(radius, width / 2, height / 2);
  context.beginPath();
  context.moveTo(x + r, y);
  context.arcTo(x + width, y, x + width, y + height, r);
  context.arcTo(x + width, y + height, x, y + height, r);
  context.arcTo(x, y + height, x, y, r);
  context.arcTo(x, y, x + width, y, r);
  context.closePath();
}

function drawText(context: Context, layer: TextLayer, frame: Size): void {
  const { x, y } = anchorOf(layer, frame);
  context.font = textFont(layer);
  context.fillStyle = layer.color;
  context.textAlign = layer.align;
  context.shadowColor = TEXT_SHADOW.color;
  context.shadowBlur = TEXT_SHADOW.blur;
  context.fillText(layer.content, x, y);
}

function drawElement(context: Context, layer: ElementLayer, frame: Size): void {
  const { x, y } = anchorOf(layer, frame);
  context.translate(x, y);
  context.scale(layer.scale / 100, layer.scale / 100);
  context.lineWidth = ELEMENT_LINE_WIDTH;
  if (layer.element === "highlight") {
    context.fillStyle = HIGHLIGHT.fill;
    context.strokeStyle = HIGHLIGHT.stroke;
    context.fillRect(HIGHLIGHT.x, HIGHLIGHT.y, HIGHLIGHT.width, HIGHLIGHT.height);
    context.strokeRect(HIGHLIGHT.x, HIGHLIGHT.y, HIGHLIGHT.width, HIGHLIGHT.height);
  } else if (layer.element === "frame") {
    context.strokeStyle = FRAME_OUTLINE.stroke;
    context.setLineDash([...FRAME_OUTLINE.dash]);
    context.strokeRect(FRAME_OUTLINE.x, FRAME_OUTLINE.y, FRAME_OUTLINE.width, FRAME_OUTLINE.height);
  } else if (layer.element === "badge") {
    const label = badgeLabel(layer);
    context.font = BADGE.font;
    const width = context.measureText(label).width + BADGE.padding;
    roundedRect(context, -width / 2, -BADGE.height / 2, width, BADGE.height, BADGE.radius);
    context.fillStyle = BADGE.fill;
    context.fill();
    context.fillStyle = BADGE.text;
    context.textAlign = "center";
    context.fillText(label, 0, BADGE.baseline);
  } else {
    context.beginPath();
    ARROW.forEach(([px, py], index) => (index === 0 ? context.moveTo(px, py) : context.lineTo(px, py)));
    context.closePath();
    context.fillStyle = "#fff";
    context.fill();
  }
}

function drawAnnotation(context: Context, layer: AnnotationLayer, frame: Size): void {
  const { x, y } = anchorOf(layer, frame);
  context.font = ANNOTATION_FONT;
  context.textAlign = "center";
  if (layer.style === "callout") {
    const width = labelBoxWidth(context.measureText(layer.content).width, frame.width, CALLOUT.share);
    roundedRect(context, x - width / 2, y + CALLOUT.top, width, CALLOUT.height, CALLOUT.radius);
    context.fillStyle = CALLOUT.fill;
    context.fill();
    context.fillStyle = "#fff";
    context.fillText(layer.content, x, y + CALLOUT.baseline);
  } else if (layer.style === "circle") {
    context.beginPath();
    context.arc(x, y + CIRCLE.centerY, CIRCLE.radius, 0, Math.PI * 2);
    context.strokeStyle = CIRCLE.stroke;
    context.lineWidth = CIRCLE.lineWidth;
    context.stroke();
    context.fillStyle = "#fff";
    context.fillText(layer.content, x, y + CIRCLE.baseline);
  } else {
    context.fillStyle = "#fff";
    context.fillText(layer.content, x, y);
    context.beginPath();
    context.moveTo(x - UNDERLINE.halfWidth, y + UNDERLINE.lineY);
    context.lineTo(x + UNDERLINE.halfWidth, y + UNDERLINE.lineY);
    context.strokeStyle = UNDERLINE.stroke;
    context.lineWidth = UNDERLINE.lineWidth;
    context.stroke();
  }
}

function drawCaption(context: Context, caption: Caption, frame: Size): void {
  context.font = CAPTION.font;
  context.textAlign = "center";
  const box = captionBox(caption, frame, context.measureText(caption.content).width);
  roundedRect(context, box.x, box.y, box.width, box.height, CAPTION.radius);
  context.fillStyle = CAPTION.fill;
  context.fill();
  context.fillStyle = "#fff";
  context.fillText(caption.content, box.x + box.width / 2, box.y + CAPTION.baseline);
}

/** Draws one overlay on a frame of `frame` size; the context's state is left as it was. */
export function drawOverlay(context: Context, overlay: DrawnOverlay, frame: Size): void {
  context.save();
  switch (overlay.kind) {
    case "text":
      drawText(context, overlay, frame);
      break;
    case "element":
      drawElement(context, overlay, frame);
      break;
    case "annotation":
      drawAnnotation(context, overlay, frame);
      break;
    case "caption":
      drawCaption(context, overlay, frame);
      break;
  }
  context.restore();
}
