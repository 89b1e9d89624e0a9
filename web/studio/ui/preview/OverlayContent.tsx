import type { Overlay } from "../../model/types";
import { AnnotationOverlayView } from "./AnnotationOverlayView";
import { ElementOverlayView } from "./ElementOverlayView";
import { MediaOverlayView } from "./MediaOverlayView";
import type { MediaSource } from "./overlayPlacement";

interface OverlayContentProps {
  readonly overlay: Overlay;
  /** Only for media layers: what their file shows. */
  readonly media: MediaSource | null;
  readonly sourceTime: number;
}

/** What an overlay of any kind draws inside its positioned box. */
export function OverlayContent({ overlay, media, sourceTime }: OverlayContentProps) {
  switch (overlay.kind) {
    case "text":
      return (
        <span
          className="studio-text-overlay"
          style={{ fontSize: overlay.fontSize, color: overlay.color, textAlign: overlay.align }}
        >
          {overlay.content}
        </span>
      );
    case "element":
      return <ElementOverlayView layer={overlay} />;
    case "annotation":
      return <AnnotationOverlayView layer={overlay} />;
    case "caption":
      return <span className="studio-caption-overlay">{overlay.content}</span>;
    case "media":
      return media ? <MediaOverlayView layer={overlay} source={media} sourceTime={sourceTime} /> : null;
  }
}
