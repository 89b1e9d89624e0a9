// The main window's floating-bubble flag: whether the presenter bubble floats
// on the desktop in its own window (true) or the user hid it. The controller
// is kept told, because a floating bubble is captured with the screen and must
// not be painted into the video a second time; a hidden one must be.
import { useEffect, useState } from "react";

export type FloatingBubbleInputs = {
  busy: boolean;
  bubbleWanted: boolean;
  floatingControlsUnavailable: boolean;
  setLiveOverlayVisible: (visible: boolean) => void;
};

/**
 * When the floating windows could not be shown, no bubble floats whatever the
 * flag says, so the compositor must paint it, also after a later flag change.
 */
export function liveOverlayVisible(
  flag: boolean,
  {
    bubbleWanted,
    floatingControlsUnavailable,
  }: Pick<FloatingBubbleInputs, "bubbleWanted" | "floatingControlsUnavailable">,
): boolean {
  return flag && !(floatingControlsUnavailable && bubbleWanted);
}

/** Gives the flag and its setter; the flag returns to true whenever no recording runs. */
export function useFloatingBubbleFlag(inputs: FloatingBubbleInputs) {
  const [showBubbleOverlay, setShowBubbleOverlay] = useState(true);
  const { busy, bubbleWanted, floatingControlsUnavailable, setLiveOverlayVisible } = inputs;

  useEffect(() => {
    if (!busy) setShowBubbleOverlay(true);
  }, [busy]);

  const visible = liveOverlayVisible(showBubbleOverlay, { bubbleWanted, floatingControlsUnavailable });
  useEffect(() => {
    setLiveOverlayVisible(visible);
  }, [visible, setLiveOverlayVisible]);

  return [showBubbleOverlay, setShowBubbleOverlay] as const;
}
