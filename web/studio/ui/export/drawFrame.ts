// Paints one exported frame: background, the framed picture with its look and
// transition, then the overlays on top at full opacity.
import { badgeLabel, isOverlayShownAt } from "../../model/overlays";
import type { AnnotationLayer, Caption, ElementLayer, StudioProject, TextLayer } from "../../model/types";
import {
  backdropRect,
  cropRect,
  knownSize,
  labelBoxWidth,
  layerClipTarget,
  mediaLayerRect,
  picturePlacement,
  pictureFilter,
  transitionAlpha,
  type Size,
} from "./frameLayout";
import type { LayerMedia } from "./layerMedia";

const FONT_FAMILY = "IBM Plex Sans, sans-serif";
const EMPTY_BACKGROUND = "#050608";
const BACKDROP_SHADE = "rgba(5, 6, 8, 0.42)";

export type FrameProject = Pick<
  StudioProject,
  | "segments"
  | "effects"
  | "transform"
  | "transition"
  | "adjust"
  | "textLayers"
  | "elementLayers"
  | "annotationLayers"
  | "captions"
  | "mediaLayers"
>;

type Context = CanvasRenderingContext2D;

function roundedRect(context: Context, x: number, y: number, width: number, height: number, radius: number): void {
  const r = Math.min(radius, width / 2, height / 2);
  context.beginPath();
  context.moveTo(x + r, y);
  context.arcTo(x + width, y, x + width, y + height, r);
  context.arcTo(x + width, y + height, x, y + height, r);
  context.arcTo(x, y + height, x, y, r);
  context.arcTo(x, y, x + width, y, r);
  context.closePath();
}

function syncLayerClips(project: FrameProject, media: LayerMedia, t: number): void {
  for (const layer of project.mediaLayers) {
    const loaded = media.byAsset.get(layer.assetId);
    if (!loaded || loaded.type !== "video" || !isOverlayShownAt(layer, t)) continue;
    const target = layerClipTarget(layer.start, t, loaded.element.currentTime);
    if (target !== null) loaded.element.currentTime = target;
  }
}

function drawBackground(context: Context, project: FrameProject, source: HTMLVideoElement, canvas: Size): void {
  const { backgroundType, backgroundColor, backgroundBlur } = project.adjust;
  if (backgroundType === "blur") {
    const size = knownSize({ width: source.videoWidth, height: source.videoHeight }, canvas);
    const rect = backdropRect(canvas, size);
    context.filter = `blur(${backgroundBlur}px)`;
    context.drawImage(source, rect.x, rect.y, rect.width, rect.height);
    context.filter = "none";
    context.fillStyle = BACKDROP_SHADE;
    context.fillRect(0, 0, canvas.width, canvas.height);
    return;
  }
  context.fillStyle = backgroundType === "solid" ? backgroundColor : EMPTY_BACKGROUND;
  context.fillRect(0, 0, canvas.width, canvas.height);
}

function drawPicture(
  context: Context,
  project: FrameProject,
  source: HTMLVideoElement,
  canvas: Size,
  t: number,
  segmentIndex: number,
): void {
  const crop = cropRect(project.adjust, canvas);
  const size = knownSize({ width: source.videoWidth, height: source.videoHeight }, canvas);
  const place = picturePlacement(project.transform, project.adjust.frameFit, crop, canvas, size);
  context.save();
  context.beginPath();
  context.rect(crop.x, crop.y, crop.width, crop.height);
  context.clip();
  context.globalAlpha = transitionAlpha(project.transition, project.segments, segmentIndex, t);
  context.filter = pictureFilter(project.effects);
  context.translate(place.centerX, place.centerY);
  context.rotate(place.rotationRadians);
  context.scale(place.scale, place.scale);
  context.drawImage(source, -size.width / 2, -size.height / 2, size.width, size.height);
  context.restore();
}

function drawMediaLayers(context: Context, project: FrameProject, media: LayerMedia, canvas: Size, t: number): void {
  for (const layer of project.mediaLayers) {
    const loaded = media.byAsset.get(layer.assetId);
    if (!loaded || !isOverlayShownAt(layer, t)) continue;
    const natural =
      loaded.type === "image"
        ? { width: loaded.element.naturalWidth, height: loaded.element.naturalHeight }
        : { width: loaded.element.videoWidth, height: loaded.element.videoHeight };
    const rect = mediaLayerRect(layer, canvas, natural);
    context.save();
    context.globalAlpha = layer.opacity / 100;
    context.drawImage(loaded.element, rect.x, rect.y, rect.width, rect.height);
    context.restore();
  }
}

function drawText(context: Context, layer: TextLayer, canvas: Size): void {
  context.save();
  context.font = `600 ${layer.fontSize}px ${FONT_FAMILY}`;
  context.fillStyle = layer.color;
  context.textAlign = layer.align;
  context.shadowColor = "rgba(0,0,0,0.55)";
  context.shadowBlur = 8;
  context.fillText(layer.content, (layer.x / 100) * canvas.width, (layer.y / 100) * canvas.height);
  context.restore();
}

function drawElement(context: Context, layer: ElementLayer, canvas: Size): void {
  context.save();
  context.translate((layer.x / 100) * canvas.width, (layer.y / 100) * canvas.height);
  context.scale(layer.scale / 100, layer.scale / 100);
  context.lineWidth = 2;
  if (layer.element === "highlight") {
    context.fillStyle = "rgba(252, 211, 77, 0.35)";
    context.strokeStyle = "rgba(253, 224, 71, 0.8)";
    context.fillRect(-48, -12, 96, 24);
    context.strokeRect(-48, -12, 96, 24);
  } else if (layer.element === "frame") {
    context.strokeStyle = "rgba(255,255,255,0.85)";
    context.setLineDash([6, 4]);
    context.strokeRect(-56, -36, 112, 72);
  } else if (layer.element === "badge") {
    const label = badgeLabel(layer);
    context.font = `600 14px ${FONT_FAMILY}`;
    const width = context.measureText(label).width + 24;
    roundedRect(context, -width / 2, -14, width, 28, 14);
    context.fillStyle = "#2563eb";
    context.fill();
    context.fillStyle = "#fff";
    context.textAlign = "center";
    context.fillText(label, 0, 5);
  } else {
    const arrow: readonly (readonly [number, number])[] = [
      [-16, 16], [12, -12], [4, -12], [4, -24], [20, -24], [20, -8], [12, -8],
    ];
    context.beginPath();
    arrow.forEach(([x, y], index) => (index === 0 ? context.moveTo(x, y) : context.lineTo(x, y)));
    context.closePath();
    context.fillStyle = "#fff";
    context.fill();
  }
  context.restore();
}

function drawAnnotation(context: Context, layer: AnnotationLayer, canvas: Size): void {
  const ax = (layer.x / 100) * canvas.width;
  const ay = (layer.y / 100) * canvas.height;
  context.save();
  context.font = `500 13px ${FONT_FAMILY}`;
  context.textAlign = "center";
  if (layer.style === "callout") {
    const width = labelBoxWidth(context.measureText(layer.content).width, canvas.width, 0.7);
    roundedRect(context, ax - width / 2, ay - 18, width, 36, 8);
    context.fillStyle = "rgba(0,0,0,0.72)";
    context.fill();
    context.fillStyle = "#fff";
    context.fillText(layer.content, ax, ay + 4);
  } else if (layer.style === "circle") {
    context.beginPath();
    context.arc(ax, ay - 8, 24, 0, Math.PI * 2);
    context.strokeStyle = "#38bdf8";
    context.lineWidth = 2.5;
    context.stroke();
    context.fillStyle = "#fff";
    context.fillText(layer.content, ax, ay + 32);
  } else {
    context.fillStyle = "#fff";
    context.fillText(layer.content, ax, ay);
    context.beginPath();
    context.moveTo(ax - 40, ay + 8);
    context.lineTo(ax + 40, ay + 8);
    context.strokeStyle = "#fde68a";
    context.lineWidth = 2;
    context.stroke();
  }
  context.restore();
}

function drawCaption(context: Context, caption: Caption, canvas: Size): void {
  context.save();
  context.font = `600 16px ${FONT_FAMILY}`;
  context.textAlign = "center";
  const width = labelBoxWidth(context.measureText(caption.content).width, canvas.width, 0.9);
  const left = (caption.x / 100) * canvas.width - width / 2;
  const top = (caption.y / 100) * canvas.height - 16;
  roundedRect(context, left, top, width, 32, 8);
  context.fillStyle = "rgba(0,0,0,0.75)";
  context.fill();
  context.fillStyle = "#fff";
  context.fillText(caption.content, left + width / 2, top + 21);
  context.restore();
}

/** One frame of segment `segmentIndex` at source time t. */
export function drawFrame(
  context: Context,
  project: FrameProject,
  source: HTMLVideoElement,
  media: LayerMedia,
  t: number,
  segmentIndex: number,
): void {
  const canvas = { width: context.canvas.width, height: context.canvas.height };
  syncLayerClips(project, media, t);
  context.clearRect(0, 0, canvas.width, canvas.height);
  drawBackground(context, project, source, canvas);
  drawPicture(context, project, source, canvas, t, segmentIndex);
  drawMediaLayers(context, project, media, canvas, t);
  for (const layer of project.textLayers) if (isOverlayShownAt(layer, t)) drawText(context, layer, canvas);
  for (const layer of project.elementLayers) if (isOverlayShownAt(layer, t)) drawElement(context, layer, canvas);
  for (const layer of project.annotationLayers) if (isOverlayShownAt(layer, t)) drawAnnotation(context, layer, canvas);
  for (const caption of project.captions) if (isOverlayShownAt(caption, t)) drawCaption(context, caption, canvas);
}
