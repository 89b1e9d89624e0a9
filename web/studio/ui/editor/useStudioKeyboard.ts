import { useEffect, useLayoutEffect, useRef } from "react";
import { runKeyAction, type KeyActionTarget } from "../common/keyActions";
import { keyActionFor } from "../common/studioKeyboard";

// Places where the user types or picks keep every key: S types an "s" there,
// Space a space, Delete deletes a character.
const TEXT_ENTRY = 'textarea, select, [contenteditable=""], [contenteditable="true"], [data-choice-list]';
const TEXT_INPUT_TYPES: ReadonlySet<string> = new Set(["text", "search", "email", "url", "tel", "password", "number"]);
// A slider moves with these; every other key still reaches the editor, so
// "scrub, then press S" splits where the user scrubbed to.
const SLIDER_KEYS: ReadonlySet<string> = new Set([
  "ArrowLeft",
  "ArrowRight",
  "ArrowUp",
  "ArrowDown",
  "Home",
  "End",
  "PageUp",
  "PageDown",
]);

/** True when the focused control needs this key for itself. Checkboxes, colour pickers and buttons need none. */
function keyBelongsToTarget(target: EventTarget | null, key: string): boolean {
  if (!(target instanceof Element)) return false;
  if (target.closest(TEXT_ENTRY)) return true;
  if (!(target instanceof HTMLInputElement)) return false;
  return target.type === "range" ? SLIDER_KEYS.has(key) : TEXT_INPUT_TYPES.has(target.type);
}

/** A modal (the export dialog, a bottom sheet) stands between the user and the editor behind it. */
function modalIsOpen(): boolean {
  return document.querySelector('[aria-modal="true"]') !== null;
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
      if (!current || event.defaultPrevented || keyBelongsToTarget(event.target, event.key) || modalIsOpen()) return;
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
