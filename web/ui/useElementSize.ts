import { useEffect, useState } from "react";
import type { Size } from "../studio/ui/common/stageFit";

const UNMEASURED: Size = { width: 0, height: 0 };

/** The content size of an element, following its resizes. */
export function useElementSize(element: HTMLElement | null): Size {
  const [size, setSize] = useState<Size>(UNMEASURED);
  useEffect(() => {
    if (!element || typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(([entry]) => {
      const { width, height } = entry.contentRect;
      setSize((current) => (current.width === width && current.height === height ? current : { width, height }));
    });
    observer.observe(element);
    return () => observer.disconnect();
  }, [element]);
  return size;
}
