// The drawn overlays (text, elements, annotations, captions) in output
// pixels: their fonts, boxes and offsets from the anchor, and the area each
// one covers. The canvas drawing follows these numbers, and the preview
// places the same drawing by the area, scaled to its size.
import type { Rect, Size } from "./composition";
import { badgeLabel, isOverlayShownAt } from "./overlays";
import type { AnnotationLayer, Caption, ElementLayer, StudioProject, TextLayer } from "./types";

export type DrawnOverlay = TextLayer | ElementLayer | AnnotationLayer | Caption;

type DrawnLists = Pick<StudioProject, "textLayers" | "elementLayers" | "annotationLayers" | "captions">;

/** Every drawn overlay, bottom to top: texts, elements, annotations, captions. */
export function drawnOverlays(lists: DrawnLists): DrawnOverlay[] {
  return [...lists.textLayers, ...lists.elementLayers, ...lists.annotationLayers, ...lists.captions];
}

/** The drawn overlays showing at source time t, bottom to top. */
export function drawnOverlaysAt(lists: DrawnLists, t: number): DrawnOverlay[] {
  return drawnOverlays(lists).filter((overlay) => isOverlayShownAt(overlay, t));
}

export const OVERLAY_FONT_FAMILY = "IBM Plex Sans, sans-serif";

export interface TextExtent {
  readonly width: number;
  /** Above and below the baseline. */
  readonly ascent: number;
  readonly descent: number;
}

/** Measures text in a CSS font, as a canvas does. */
export type MeasureText = (text: string, font: string) => TextExtent;

export const TEXT_SHADOW = { color: "rgba(0,0,0,0.55)", blur: 8 } as const;
// A canvas shadow's blur spreads about this far (three standard deviations of half the blur).
const SHADOW_REACH = TEXT_SHADOW.blur * 1.5;

export const BADGE = {
  font: `600 14px ${OVERLAY_FONT_FAMILY}`,
  padding: 24,
  height: 28,
  radius: 14,
  baseline: 5,
  fill: "#2563eb",
  text: "#fff",
} as const;
export const HIGHLIGHT = {
  x: -48,
  y: -12,
  width: 96,
  height: 24,
  fill: "rgba(252, 211, 77, 0.35)",
  stroke: "rgba(253, 224, 71, 0.8)",
} as const;
export const FRAME_OUTLINE = {
  x: -56,
  y: -36,
  width: 112,
  height: 72,
  stroke: "rgba(255,255,255,0.85)",
  dash: [6, 4],
} as const;
export const ARROW: readonly (readonly [number, number])[] = [
  [-16, 16],
  [12, -12],
  [4, -12],
  [4, -24],
  [20, -24],
  [20, -8],
  [12, -8],
];
export const ELEMENT_LINE_WIDTH = 2;

export const ANNOTATION_FONT = `500 13px ${OVERLAY_FONT_FAMILY}`;
export const CALLOUT = {
  top: -18,
  height: 36,
  radius: 8,
  baseline: 4,
  padding: 24,
  share: 0.7,
  fill: "rgba(0,0,0,0.72)",
} as const;
export const CIRCLE = { centerY: -8, radius: 24, lineWidth: 2.5, stroke: "#38bdf8", baseline: 32 } as const;
export const UNDERLINE = { halfWidth: 40, lineY: 8, lineWidth: 2, stroke: "#fde68a" } as const;

export const CAPTION = {
  font: `600 16px ${OVERLAY_FONT_FAMILY}`,
  top: -16,
  height: 32,
  radius: 8,
  baseline: 21,
  padding: 24,
  share: 0.9,
  fill: "rgba(0,0,0,0.75)",
} as const;

// Edges are antialiased a pixel past the shapes.
const EDGE = 2;

export function textFont(layer: Pick<TextLayer, "fontSize">): string {
  return `600 ${layer.fontSize}px ${OVERLAY_FONT_FAMILY}`;
}

/** A text box's width: the text plus padding, never wider than the given share of the frame. */
export function labelBoxWidth(textWidth: number, frameWidth: number, share: number): number {
  return Math.min(frameWidth * share, textWidth + 24);
}

export function anchorOf(overlay: Pick<DrawnOverlay, "x" | "y">, frame: Size): { x: number; y: number } {
  return { x: (overlay.x / 100) * frame.width, y: (overlay.y / 100) * frame.height };
}

/** The left edge of text drawn with this alignment at x. */
function textLeft(x: number, width: number, align: CanvasTextAlign): number {
  if (align === "left" || align === "start") return x;
  if (align === "right" || align === "end") return x - width;
  return x - width / 2;
}

function textArea(x: number, baseline: number, extent: TextExtent, align: CanvasTextAlign = "center"): Rect {
  return {
    x: textLeft(x, extent.width, align),
    y: baseline - extent.ascent,
    width: extent.width,
    height: extent.ascent + extent.descent,
  };
}

function union(rects: readonly Rect[]): Rect {
  const left = Math.min(...rects.map((r) => r.x));
  const top = Math.min(...rects.map((r) => r.y));
  const right = Math.max(...rects.map((r) => r.x + r.width));
  const bottom = Math.max(...rects.map((r) => r.y + r.height));
  return { x: left, y: top, width: right - left, height: bottom - top };
}

function grown(rect: Rect, by: number): Rect {
  return { x: rect.x - by, y: rect.y - by, width: rect.width + 2 * by, height: rect.height + 2 * by };
}

function elementShape(layer: ElementLayer, measure: MeasureText): Rect {
  switch (layer.element) {
    case "highlight":
      return HIGHLIGHT;
    case "frame":
      return FRAME_OUTLINE;
    case "badge": {
      const width = measure(badgeLabel(layer), BADGE.font).width + BADGE.padding;
      return { x: -width / 2, y: -BADGE.height / 2, width, height: BADGE.height };
    }
    case "arrow": {
      const xs = ARROW.map(([x]) => x);
      const ys = ARROW.map(([, y]) => y);
      return {
        x: Math.min(...xs),
        y: Math.min(...ys),
        width: Math.max(...xs) - Math.min(...xs),
        height: Math.max(...ys) - Math.min(...ys),
      };
    }
  }
}

function annotationParts(layer: AnnotationLayer, frame: Size, measure: MeasureText): Rect[] {
  const { x, y } = anchorOf(layer, frame);
  const text = measure(layer.content, ANNOTATION_FONT);
  if (layer.style === "callout") {
    const width = labelBoxWidth(text.width, frame.width, CALLOUT.share);
    return [
      { x: x - width / 2, y: y + CALLOUT.top, width, height: CALLOUT.height },
      textArea(x, y + CALLOUT.baseline, text),
    ];
  }
  if (layer.style === "circle") {
    const reach = CIRCLE.radius + CIRCLE.lineWidth / 2;
    return [
      { x: x - reach, y: y + CIRCLE.centerY - reach, width: 2 * reach, height: 2 * reach },
      textArea(x, y + CIRCLE.baseline, text),
    ];
  }
  return [
    textArea(x, y, text),
    {
      x: x - UNDERLINE.halfWidth,
      y: y + UNDERLINE.lineY - UNDERLINE.lineWidth / 2,
      width: 2 * UNDERLINE.halfWidth,
      height: UNDERLINE.lineWidth,
    },
  ];
}

/** The caption's box, and where its text's baseline starts (centred on it). */
export function captionBox(caption: Caption, frame: Size, textWidth: number): Rect {
  const width = labelBoxWidth(textWidth, frame.width, CAPTION.share);
  const { x, y } = anchorOf(caption, frame);
  return { x: x - width / 2, y: y + CAPTION.top, width, height: CAPTION.height };
}

/** The area an overlay's drawing covers on the output frame, shadows and edges included. */
export function overlayArea(overlay: DrawnOverlay, frame: Size, measure: MeasureText): Rect {
  switch (overlay.kind) {
    case "text": {
      const { x, y } = anchorOf(overlay, frame);
      return grown(textArea(x, y, measure(overlay.content, textFont(overlay)), overlay.align), SHADOW_REACH);
    }
    case "element": {
      const { x, y } = anchorOf(overlay, frame);
      const shape = grown(elementShape(overlay, measure), ELEMENT_LINE_WIDTH / 2);
      const scale = overlay.scale / 100;
      return grown(
        { x: x + shape.x * scale, y: y + shape.y * scale, width: shape.width * scale, height: shape.height * scale },
        EDGE,
      );
    }
    case "annotation":
      return grown(union(annotationParts(overlay, frame, measure)), EDGE);
    case "caption": {
      const text = measure(overlay.content, CAPTION.font);
      const box = captionBox(overlay, frame, text.width);
      return grown(union([box, textArea(box.x + box.width / 2, box.y + CAPTION.baseline, text)]), EDGE);
    }
  }
}

/** The area widened to whole pixels, as a picture of it is cut. */
export function pixelArea(area: Rect): Rect {
  const x = Math.floor(area.x);
  const y = Math.floor(area.y);
  return { x, y, width: Math.ceil(area.x + area.width) - x, height: Math.ceil(area.y + area.height) - y };
}
