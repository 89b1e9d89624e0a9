// Shared by pages of every feature: the measured size of one element.
import { useEffect, useState } from "react";
/** Content width and height in CSS pixels. */
export type ElementSize = { readonly width: number; readonly height: number };

const UNMEASURED: ElementSize = { width: 0, height: 0 };

/** The content size of an element, following its resizes. */
export function useElementSize(element: HTMLElement | null): ElementSize {
  const [size, setSize] = useState<ElementSize>(UNMEASURED);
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
