import { useEffect, useRef } from "react";
import type { OverlaySprite } from "../../export/overlaySprites";

/** A text, element, annotation or caption: the same picture of it the export lays over its frames. */
export function DrawnOverlayView({ sprite }: { readonly sprite: OverlaySprite }) {
  const canvas = useRef<HTMLCanvasElement>(null);
  useEffect(() => {
    const context = canvas.current?.getContext("2d");
    if (!context || !sprite.canvas) return;
    context.clearRect(0, 0, sprite.area.width, sprite.area.height);
    context.drawImage(sprite.canvas, 0, 0);
  }, [sprite]);
  return (
    <canvas ref={canvas} className="studio-overlay-picture" width={sprite.area.width} height={sprite.area.height} />
  );
}
