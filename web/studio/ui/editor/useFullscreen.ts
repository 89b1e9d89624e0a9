import { useCallback, useEffect, useState } from "react";

/** Whether the element fills the screen, and a toggle for it. */
export function useFullscreen(element: HTMLElement | null): { isFullscreen: boolean; toggle: () => void } {
  const [isFullscreen, setIsFullscreen] = useState(false);

  useEffect(() => {
    if (!element) return;
    // Escape or the system can end fullscreen too; the document tells either way.
    const update = () => setIsFullscreen(document.fullscreenElement === element);
    document.addEventListener("fullscreenchange", update);
    return () => document.removeEventListener("fullscreenchange", update);
  }, [element]);

  const toggle = useCallback(() => {
    if (!element) return;
    const change = document.fullscreenElement === element ? document.exitFullscreen?.() : element.requestFullscreen?.();
    // A refused request leaves the stage where it was; the button keeps showing that.
    change?.catch(() => undefined);
  }, [element]);

  return { isFullscreen, toggle };
}
