// A window-drag region: pressing the primary button on it hands the move to
// the window manager, as a title bar would.
import { useCallback, type PointerEvent } from "react";
import { shellBridge } from "./bridge";

export function useWindowDrag() {
  return useCallback((event: PointerEvent<HTMLElement>) => {
    const bridge = shellBridge();
    if (!bridge || event.button !== 0) return;
    event.preventDefault();
    // Without a window manager that can move windows the region simply stays put.
    bridge
      .currentWindow()
      .startDragging()
      .catch(() => {});
  }, []);
}
