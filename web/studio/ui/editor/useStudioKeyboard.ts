import { useEffect, useLayoutEffect, useRef } from "react";
import { runKeyAction, type KeyActionTarget } from "./keyActions";
import { keyActionFor } from "./studioKeyboard";

// Typing in a field, or picking in a choice list, keeps its keys: S types an
// "s" there, Space a space, arrows move the caret or the slider.
const OWNS_ITS_KEYS = 'input, textarea, select, [contenteditable=""], [contenteditable="true"], [data-choice-list]';

function keysBelongToTarget(target: EventTarget | null): boolean {
  return target instanceof Element && target.closest(OWNS_ITS_KEYS) !== null;
}

/**
 * The editor's shortcuts on the whole window, attached while `target` is
 * given (an editor page with a loaded project) and removed otherwise.
 */
export function useStudioKeyboard(target: KeyActionTarget | null): void {
  const latest = useRef(target);
  useLayoutEffect(() => {
    latest.current = target;
  });
  const attached = target !== null;

  useEffect(() => {
    if (!attached) return;
    const onKeyDown = (event: KeyboardEvent) => {
      const current = latest.current;
      if (!current || event.defaultPrevented || keysBelongToTarget(event.target)) return;
      const action = keyActionFor(event, {
        overlay: current.selectedOverlay,
        segmentId: current.controller.selectedSegmentId,
      });
      if (!action) return;
      event.preventDefault();
      runKeyAction(action, current);
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, [attached]);
}
