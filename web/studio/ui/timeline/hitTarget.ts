// Reads what a press landed on from the markers the drawn blocks carry, so
// one listener on the tracks area serves every block.
import type { OverlayKind } from "../../model/types";
import type { EdgeSide, PressTarget } from "./dragRules";

const OVERLAY_KINDS: readonly string[] = ["text", "element", "annotation", "media", "caption"];

function edgeSide(value: string | null): EdgeSide | null {
  return value === "start" || value === "end" ? value : null;
}

function overlayMarks(element: Element) {
  const kind = element.getAttribute("data-overlay-kind");
  const id = element.getAttribute("data-overlay-id");
  const start = Number.parseFloat(element.getAttribute("data-overlay-start") ?? "");
  const end = Number.parseFloat(element.getAttribute("data-overlay-end") ?? "");
  if (!kind || !OVERLAY_KINDS.includes(kind) || !id || !Number.isFinite(start) || !Number.isFinite(end)) return null;
  return { overlay: { kind: kind as OverlayKind, id }, start, end };
}

export function readPressTarget(element: Element | null): PressTarget {
  if (!element) return { type: "empty" };

  const overlayHandle = element.closest("[data-overlay-trim]");
  const overlayHandleSide = edgeSide(overlayHandle?.getAttribute("data-overlay-trim") ?? null);
  const handleMarks = overlayHandle && overlayHandleSide ? overlayMarks(overlayHandle) : null;
  if (handleMarks && overlayHandleSide) return { type: "overlay-trim", side: overlayHandleSide, ...handleMarks };

  const overlayBlock = element.closest("[data-overlay-block]");
  const blockMarks = overlayBlock ? overlayMarks(overlayBlock) : null;
  if (blockMarks) return { type: "overlay", ...blockMarks };
  // An overlay whose times do not read is pressed like empty lane space.
  if (overlayBlock) return { type: "empty" };

  const segmentHandle = element.closest("[data-trim]");
  const segmentHandleSide = edgeSide(segmentHandle?.getAttribute("data-trim") ?? null);
  const handleSegmentId = segmentHandle?.getAttribute("data-segment-id");
  if (segmentHandleSide && handleSegmentId)
    return { type: "segment-trim", side: segmentHandleSide, segmentId: handleSegmentId };

  const segmentId = element.closest("[data-segment-block]")?.getAttribute("data-segment-id");
  if (segmentId) return { type: "segment", segmentId };

  if (element.closest("[data-chapter-marker]")) return { type: "chapter" };
  return { type: "empty" };
}
