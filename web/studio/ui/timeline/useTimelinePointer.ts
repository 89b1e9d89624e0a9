// Turns presses and drags on the tracks area into timeline actions. One
// listener serves every block: the press reads the block's markers, and the
// pointer is captured so a drag keeps going outside the area.
import { useCallback, useLayoutEffect, useRef, useState, type PointerEvent } from "react";
import { segmentAt } from "../../model/timeline";
import type { Segment } from "../../model/types";
import {
  dragForPress,
  movedOverlayTiming,
  passesMoveThreshold,
  trimmedOverlayTiming,
  type TimelineDrag,
} from "./dragRules";
import { readPressTarget } from "./hitTarget";
import type { TimelineActions } from "./timelineActions";
import { pointerTime } from "./timelineGeometry";

interface PointerInputs {
  readonly segments: readonly Segment[];
  readonly sourceDuration: number;
  /** The playhead, a snapping candidate. */
  readonly sourceTime: number;
  readonly actions: TimelineActions;
}

type TracksPointerEvent = PointerEvent<HTMLDivElement>;

/** The segment under the pointer; while captured, the event's own target is the tracks area. */
function segmentUnderPointer(event: TracksPointerEvent): string | null {
  const under =
    typeof document.elementFromPoint === "function" ? document.elementFromPoint(event.clientX, event.clientY) : null;
  const target = readPressTarget(under ?? (event.target as Element));
  return target.type === "segment" || target.type === "segment-trim" ? target.segmentId : null;
}

export function useTimelinePointer(inputs: PointerInputs) {
  const tracksRef = useRef<HTMLDivElement>(null);
  const dragRef = useRef<TimelineDrag | null>(null);
  const dropTargetRef = useRef<string | null>(null);
  const [dropTargetId, setDropTargetId] = useState<string | null>(null);
  // The handlers stay the same across renders but must act on the latest project.
  const latest = useRef(inputs);
  useLayoutEffect(() => {
    latest.current = inputs;
  });

  const timeAt = useCallback((clientX: number) => {
    const rect = tracksRef.current?.getBoundingClientRect() ?? null;
    return pointerTime(clientX, rect, latest.current.sourceDuration);
  }, []);

  const showDropTarget = useCallback((id: string | null) => {
    dropTargetRef.current = id;
    setDropTargetId(id);
  }, []);

  const onPointerDown = useCallback(
    (event: TracksPointerEvent) => {
      const { segments, sourceDuration, actions } = latest.current;
      if (sourceDuration <= 0 || event.button !== 0) return;
      const target = readPressTarget(event.target as Element);
      const t = timeAt(event.clientX);
      const drag = dragForPress(target, t);
      if (!drag) return;
      switch (target.type) {
        case "overlay-trim":
        case "overlay":
          actions.onSelectOverlay(target.overlay);
          break;
        case "segment":
          actions.onSelectSegment(target.segmentId);
          actions.onSelectOverlay(null);
          break;
        case "empty": {
          const segment = segmentAt(segments, t);
          if (segment) actions.onSelectSegment(segment.id);
          actions.onSelectOverlay(null);
          actions.onSeek(t);
          break;
        }
      }
      dragRef.current = drag;
      event.currentTarget.setPointerCapture?.(event.pointerId);
    },
    [timeAt],
  );

  const onPointerMove = useCallback(
    (event: TracksPointerEvent) => {
      const drag = dragRef.current;
      if (!drag) return;
      const { sourceDuration, sourceTime, actions } = latest.current;
      const t = timeAt(event.clientX);
      switch (drag.kind) {
        case "overlay-trim-start":
        case "overlay-trim-end": {
          const side = drag.kind === "overlay-trim-start" ? "start" : "end";
          const timing = trimmedOverlayTiming(side, drag, t, sourceTime, sourceDuration);
          actions.onOverlayTimingChange(drag.overlay.kind, drag.overlay.id, timing.start, timing.end);
          dragRef.current = { ...drag, ...timing };
          return;
        }
        case "overlay-move": {
          // Until the pointer really moves, a press is a click and must leave the overlay alone.
          if (!drag.moved && !passesMoveThreshold(drag.anchor, t)) return;
          const origin = { start: drag.originStart, end: drag.originEnd };
          const timing = movedOverlayTiming(origin, drag.anchor, t, sourceTime, sourceDuration);
          actions.onOverlayTimingChange(drag.overlay.kind, drag.overlay.id, timing.start, timing.end);
          dragRef.current = { ...drag, moved: true };
          return;
        }
        case "segment-reorder": {
          dragRef.current = { ...drag, moved: true };
          const under = segmentUnderPointer(event);
          showDropTarget(under !== drag.segmentId ? under : null);
          return;
        }
        case "playhead":
          actions.onSeek(t);
          return;
        case "trim-start":
          actions.onTrimStart(drag.segmentId, t);
          return;
        case "trim-end":
          actions.onTrimEnd(drag.segmentId, t);
          return;
      }
    },
    [timeAt, showDropTarget],
  );

  const onPointerEnd = useCallback(
    (event: TracksPointerEvent) => {
      const drag = dragRef.current;
      if (!drag) return;
      dragRef.current = null;
      const dropTarget = dropTargetRef.current;
      showDropTarget(null);
      const { segments, actions } = latest.current;
      switch (drag.kind) {
        case "segment-reorder":
          if (drag.moved && dropTarget) {
            actions.onReorderSegment(drag.segmentId, dropTarget);
          } else if (!drag.moved) {
            const segment = segments.find((candidate) => candidate.id === drag.segmentId);
            if (segment) actions.onSeek(segment.start);
          }
          break;
        case "overlay-move":
          if (drag.moved) actions.onOverlayTimingComplete();
          else actions.onSeek(drag.originStart);
          break;
        case "overlay-trim-start":
        case "overlay-trim-end":
          actions.onOverlayTimingComplete();
          break;
        case "trim-start":
        case "trim-end":
          actions.onTrimComplete();
          break;
        case "playhead":
          break;
      }
      const area = event.currentTarget;
      if (area.hasPointerCapture?.(event.pointerId)) area.releasePointerCapture(event.pointerId);
    },
    [showDropTarget],
  );

  return {
    tracksRef,
    dropTargetId,
    handlers: { onPointerDown, onPointerMove, onPointerUp: onPointerEnd, onPointerCancel: onPointerEnd },
  };
}
