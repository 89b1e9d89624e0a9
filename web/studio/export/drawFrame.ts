// Paints one exported frame: background, the framed picture with its look and
// transition, then the overlays on top at full opacity.
import { isOverlayShownAt } from "../model/overlays";
import { drawnOverlaysAt } from "../model/overlayShapes";
import type { StudioProject } from "../model/types";
import {
  backdropRect,
  cropRect,
  knownSize,
  layerClipTarget,
  mediaLayerRect,
  picturePlacement,
  pictureFilter,
  transitionAlpha,
  type Size,
} from "../model/composition";
import { drawOverlay } from "./drawOverlays";
import type { LayerMedia } from "./layerMedia";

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
  for (const overlay of drawnOverlaysAt(project, t)) drawOverlay(context, overlay, canvas);
}
